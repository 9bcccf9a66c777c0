#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <sstream>
#include <string>

#include "batch/session.h"
#include "window/window_fixture.h"

namespace lattirune::batch {

// A batch session on a fresh laboratory, working in a folder of its own that
// is gone afterwards, its output captured in `out`.
class SessionInFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::testApplication();
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        session = std::make_unique<Session>(out);
    }
    void TearDown() override {
        session.reset();
        QDir::setCurrent(previous);
    }

    // The file's bytes, or nothing when it cannot be read.
    static std::string readFile(const char* name) {
        QFile file(QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir folder;
    QString previous;
    std::ostringstream out;
    std::unique_ptr<Session> session;
};

}  // namespace lattirune::batch
