#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QTextBrowser;

// The help pages of the parts that came after the designed help: the supply
// check, its sweeps, design files, PDF and printing. Each page is in English
// and Russian, one file of the shipped pages (resources/pages/help-*.html,
// compiled in), which the method page links to as well. They are read in a
// window of their own: the designed help window keeps its text, which it
// still saves as Power_Help.txt.
class HelpPages : public QWidget {
    Q_OBJECT

public:
    explicit HelpPages(QWidget* parent = nullptr);

    // Shows the window at a page ("help-check.html").
    void ShowPage(const QString& page);
    // The file name of the page shown.
    QString Page() const;

private:
    void Follow(const QUrl& link);

    QTextBrowser* browser_ = nullptr;
};

// The pages, in the order the windows offer them.
inline constexpr const char* kCheckHelpPage = "help-check.html";
inline constexpr const char* kSweepHelpPage = "help-sweeps.html";
inline constexpr const char* kFilesHelpPage = "help-files.html";
inline constexpr const char* kPdfHelpPage = "help-pdf.html";

// F1 anywhere in window shows the page that page() names at that moment, in
// the window that pages() gives (made at its first use).
void OfferHelp(QWidget& window, std::function<HelpPages&()> pages, std::function<QString()> page);
