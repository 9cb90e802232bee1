// main() for the desktop tests: a fresh temporary home folder (the
// preferences store lives there), Qt's test mode for standard paths, and the
// offscreen platform unless another one is asked for.
#pragma once

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#define MOXAL_UI_TEST_MAIN(TestClass)                         \
    int main(int argc, char** argv) {                         \
        QTemporaryDir home;                                   \
        qputenv("HOME", home.path().toLocal8Bit());           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { \
            qputenv("QT_QPA_PLATFORM", "offscreen");          \
        }                                                     \
        QStandardPaths::setTestModeEnabled(true);             \
        QApplication app(argc, argv);                         \
        TestClass test;                                       \
        return QTest::qExec(&test, argc, argv);               \
    }
