#include "services.h"

#include "application.h"
#include "check_window_interface.h"
#include "circuit_picture_interface.h"
#include "optional_module.h"
#include "parts_window_interface.h"
#include "print_module_interface.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

QString CheckLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(AMPSUPPLY_CHECK_LIBRARY_FROM_BINDIR "/libampsupply_check.so"));
}

QString PartsLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(
            QStringLiteral(AMPSUPPLY_CHECK_LIBRARY_FROM_BINDIR "/libampsupply_parts_window.so"));
}

QString PrintModulePath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(AMPSUPPLY_PRINT_MODULE_FROM_BINDIR));
}

QString CircuitModulePath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(AMPSUPPLY_CIRCUIT_MODULE_FROM_BINDIR));
}

Services ProgramServices() {
    Services services;
    services.numberFormat = SystemNumberFormat();
    services.dialogs = RealDialogs();
    auto check = std::make_shared<OptionalModule>(
        CheckLibraryPath(), "The supply check cannot be opened / Проверка источника не "
                            "открывается: " +
                                QDir::toNativeSeparators(CheckLibraryPath()).toStdString() + ": ");
    services.checkWindows = [check]() -> CheckWindowFactory& {
        return check->Get<CheckWindowFactory>();
    };
    auto parts = std::make_shared<OptionalModule>(
        PartsLibraryPath(), "The parts cannot be opened / Детали не открываются: " +
                                QDir::toNativeSeparators(PartsLibraryPath()).toStdString() + ": ");
    services.partsWindows = [parts]() -> PartsWindowFactory& {
        return parts->Get<PartsWindowFactory>();
    };
    auto printing =
        std::make_shared<OptionalModule>(PrintModulePath(), "Printing is not available: ");
    services.printing = [printing]() -> PrintModule& { return printing->Get<PrintModule>(); };
    auto circuit = std::make_shared<OptionalModule>(
        CircuitModulePath(), "The circuit picture cannot be drawn / Схема не рисуется: ");
    services.circuit = [circuit]() -> CircuitPicture& { return circuit->Get<CircuitPicture>(); };
    return services;
}
