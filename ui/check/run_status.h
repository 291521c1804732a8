#pragma once

#include <QString>
#include <QWidget>

class BackgroundJob;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The state of a job in one line beneath its results: a text, and once the
// job has run for 100 ms a progress bar and a Cancel button (Escape in the
// window presses it too). A job the user cancelled leaves a Run again button
// until the next run starts.
class RunStatus : public QWidget {
    Q_OBJECT

public:
    // name: the object names of the parts start with it ("check": checkStatus,
    // checkProgress, checkCancel, checkRunAgain).
    RunStatus(BackgroundJob& job, const QString& name, QWidget* parent = nullptr);

    void SetText(const QString& text);
    // Screen readers say the state now: the run is over.
    void Announce();
    QString Text() const;
    // True once the job ran long enough for the progress to show.
    bool Slow() const { return slow_; }

signals:
    // The user stopped the job: nothing of it is shown.
    void cancelled();
    // The job has run for 100 ms: its results on screen are outdated.
    void becameSlow();
    // The user asked for the cancelled job again.
    void runAgain();

private:
    void Started();
    void Stopped();

    BackgroundJob& job_;
    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* runAgain_ = nullptr;
    QTimer* delay_ = nullptr;
    QTimer* poll_ = nullptr;
    bool slow_ = false;
};
