#pragma once

#include <QWidget>

class ClickLabel;
class QPlainTextEdit;
class QPushButton;

// The help window: the method and every input explained in Russian, in an
// editable text box whose text "Save to text file" writes as it stands, and
// a link to the article on the method. Created hidden at start-up, shown by
// the main window's Help button; "Close" and the close box only hide it, so
// the user's edits and the scroll position stay for the whole run. A switch
// beside Save shows the same help in English (read only) in the text's
// place and back; Save always writes the Russian text.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

private:
    // The text of Memo1 exactly as the memo holds it, lines separated by "\n".
    QString HelpText() const;

    // Reactions, under the names of the design.
    void Button1Click();  // Close
    void Button2Click();  // Save to text file
    void Label1Click();   // the article on the method
    void LanguageClick(); // English / Русский

    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* MemoEnglish = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* LanguageButton = nullptr;
    ClickLabel* Label1 = nullptr;
};
