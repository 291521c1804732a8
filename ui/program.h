#pragma once

#include <memory>

class CheckLink;
class PartsLink;
class DesignFileController;
class HelpPages;
class TForm1;
class TForm2;
class TForm3;
struct Services;

// The program's windows and the parts between them, made and wired in
// main.cpp: the main window first, shown at once with the focus on its
// first field; the results and help windows hidden until asked for, made
// once the main window has been drawn (or when first asked for, if that
// comes sooner); the supply check's link, whose window and library come at
// the first Check; the design file commands. The window tests make the same
// program.
class Program {
public:
    // services outlives the program.
    explicit Program(Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TForm1& Form1();
    TForm2& Form2();
    TForm3& Form3();
    CheckLink& Check();
    PartsLink& PartPicks();
    DesignFileController& DesignFiles();
    HelpPages& Pages();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
