#include "Unit3.h"

#include "look.h"

namespace {

constexpr QRect Form3Place{232, 168, 688, 469};

} // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form3"));
    MakeFixedWindow(*this, QStringLiteral("Help"), Form3Place);
}
