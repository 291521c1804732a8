#include "run_status.h"

#include "accessible_texts.h"
#include "background_job.h"
#include "sim/shown_figures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace {

constexpr int kProgressPollMs = 50;

} // namespace

RunStatus::RunStatus(BackgroundJob& job, const QString& name, QWidget* parent)
    : QWidget(parent), job_(job) {
    text_ = new QLabel(this);
    text_->setObjectName(name + QStringLiteral("Status"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    ExposeText(*text_, QStringLiteral("State / Состояние"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(name + QStringLiteral("Progress"));
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setMaximumWidth(220);
    bar_->setAccessibleName(QStringLiteral("Progress / Ход вычисления"));
    bar_->hide();
    cancel_ = new QPushButton(QStringLiteral("Cancel / Прервать"), this);
    cancel_->setObjectName(name + QStringLiteral("Cancel"));
    cancel_->setAccessibleName(cancel_->text());
    cancel_->setAccessibleDescription(
        QStringLiteral("Stops the calculation; nothing of it is shown (Escape) / Останавливает "
                       "вычисление; его результаты не показываются (Escape)"));
    cancel_->hide();
    runAgain_ = new QPushButton(QStringLiteral("Run again / Запустить снова"), this);
    runAgain_->setObjectName(name + QStringLiteral("RunAgain"));
    runAgain_->setAccessibleName(runAgain_->text());
    runAgain_->setAccessibleDescription(
        QStringLiteral("Starts the cancelled calculation again / Снова запускает прерванное "
                       "вычисление"));
    runAgain_->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(text_, 1);
    row->addWidget(bar_);
    row->addWidget(cancel_);
    row->addWidget(runAgain_);

    delay_ = new QTimer(this);
    delay_->setSingleShot(true);
    delay_->setInterval(ampsupply::kShowProgressAfter_ms);
    poll_ = new QTimer(this);
    poll_->setInterval(kProgressPollMs);

    connect(&job_, &BackgroundJob::started, this, [this] { Started(); });
    connect(&job_, &BackgroundJob::stopped, this, [this] { Stopped(); });
    connect(delay_, &QTimer::timeout, this, [this] {
        slow_ = true;
        bar_->setValue(static_cast<int>(job_.Progress() * 1000));
        bar_->show();
        cancel_->show();
        poll_->start();
        emit becameSlow();
    });
    connect(poll_, &QTimer::timeout, this,
            [this] { bar_->setValue(static_cast<int>(job_.Progress() * 1000)); });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        const bool focused = cancel_->hasFocus();
        job_.Cancel();
        emit cancelled();
        // Shown first, so that the keyboard focus can stay in this line.
        runAgain_->show();
        if (focused)
            runAgain_->setFocus();
    });
    connect(runAgain_, &QPushButton::clicked, this, [this] { emit runAgain(); });
    // Escape anywhere in the page this line belongs to.
    if (parent) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), parent, nullptr, nullptr,
                                     Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, [this] {
            if (cancel_->isVisible())
                cancel_->click();
        });
    }
}

void RunStatus::SetText(const QString& text) {
    ShowText(*text_, text);
}

void RunStatus::Announce() {
    AnnounceText(*text_);
}

QString RunStatus::Text() const {
    return text_->text();
}

void RunStatus::Started() {
    runAgain_->hide();
    // A new job replaces a slow one: its progress goes on showing.
    if (!slow_)
        delay_->start();
}

void RunStatus::Stopped() {
    delay_->stop();
    poll_->stop();
    slow_ = false;
    bar_->hide();
    cancel_->hide(); // a focused button hands the focus on as it hides
}
