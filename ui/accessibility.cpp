#include "accessibility.h"

#include "look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

using namespace ampsupply;

namespace {

constexpr const char* AlertProperty = "ampsupplyAlert";

// A label with the role of an alert: announced by screen readers when it
// shows, read by its text.
class AccessibleAlert : public QAccessibleWidget {
public:
    explicit AccessibleAlert(QLabel* label) : QAccessibleWidget(label, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

AnnouncementListener& Listener() {
    static AnnouncementListener listener;
    return listener;
}

QAccessibleInterface* AlertFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->property(AlertProperty).toBool())
        return new AccessibleAlert(label);
    return nullptr;
}

} // namespace

void NameNumericField(QLineEdit& edit, Field field, QLabel& english, QLabel& russian) {
    edit.setAccessibleName(Text(BilingualCaption(field)));
    const QString range = Text(RangeText(field));
    edit.setAccessibleDescription(QStringLiteral("Accepted: %1 / Допустимо: %1").arg(range));
    english.setBuddy(&edit);
    russian.setBuddy(&edit);
}

void NameByCaption(QWidget& control, QLabel& caption) {
    control.setAccessibleName(caption.text());
    caption.setBuddy(&control);
}

void ShowValue(QLabel& value, const QString& caption, const QString& text) {
    value.setText(text);
    // "Transformator:" and "C1 = C2 =" end in their own sign.
    const bool signed_ = caption.endsWith(u':') || caption.endsWith(u'=');
    value.setAccessibleName(caption + (signed_ ? QStringLiteral(" ") : QStringLiteral(": ")) +
                            text);
}

void MakeAlert(QLabel& label) {
    static const bool installed = [] {
        QAccessible::installFactory(AlertFactory);
        return true;
    }();
    (void)installed;
    label.setProperty(AlertProperty, true);
    // An interface made before the label was marked (a screen reader that
    // was listening while the window was built) is made again as an alert.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label);
    if (made && made->role() != QAccessible::AlertMessage)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void SetAnnouncementListener(AnnouncementListener listener) {
    Listener() = std::move(listener);
}

void Announce(QLabel& label) {
    if (Listener())
        Listener()(label);
    QAccessibleEvent event(&label, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}
