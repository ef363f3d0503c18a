#include <QCoreApplication>
#include <gtest/gtest.h>

// Tests that use timers, sockets or D-Bus need an event loop object.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
