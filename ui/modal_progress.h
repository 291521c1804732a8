#pragma once

#include "background_job.h"
#include "sim/check.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>

// Runs work on a worker while a modal progress dialog (shown after 300 ms)
// offers Cancel; for the printed page, which needs the result before it goes
// on. A cancelled run gives a Result whose status is Cancelled; an exception
// of the work is its error.
template <class Result>
Result RunWithModalProgress(const QString& label,
                            std::function<Result(ampsupply::CheckControl&)> work) {
    BackgroundJob job;
    Result outcome;
    outcome.status = ampsupply::CheckStatus::Cancelled;
    QEventLoop waiting;
    QObject::connect(&job, &BackgroundJob::stopped, &waiting, &QEventLoop::quit);
    job.Start<Result>(
        [work = std::move(work)](ampsupply::CheckControl& control) {
            try {
                return work(control);
            } catch (const std::exception& e) {
                Result failed;
                failed.error = e.what();
                return failed;
            }
        },
        [&outcome](Result& done) { outcome = std::move(done); });

    QProgressDialog dialog(label, QStringLiteral("Cancel / Отмена"), 0, 1000,
                           QApplication::activeWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(300);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, &job, &BackgroundJob::Cancel);
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, &dialog,
                     [&] { dialog.setValue(static_cast<int>(job.Progress() * 1000)); });
    progress.start(15);
    if (job.Running())
        waiting.exec();
    return outcome;
}
