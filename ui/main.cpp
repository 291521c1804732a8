#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "check_link.h"
#include "design_file_controller.h"
#include "error_guard.h"

#include <QTimer>

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);

    // The main window first, shown at once with the focus on its first
    // field; the results and help windows hidden until asked for.
    TForm1 Form1;
    Form1.show();
    TForm2 Form2(Form1.Design(), [&Form1] { return Form1.SelectedSignalKind(); });
    TForm3 Form3;
    Form1.SetResultsWindow(Form2);
    Form1.SetHelpWindow(Form3);
    // The supply check: its window and its library only when first asked for.
    CheckLink check(Form1, Form2);

    // A design file named on the command line (a double-click on one in the
    // file manager) opens once the window is up; a refused one ends in the
    // error box over it.
    QTimer::singleShot(0, &Form1, [&Form1] {
        Guarded([&Form1] { Form1.DesignFiles().OpenFromArguments(QCoreApplication::arguments()); });
    });

    return application.exec();
}
