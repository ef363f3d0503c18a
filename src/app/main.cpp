#include "app/Entry.h"

int main(int argc, char **argv)
{
    return ombrevalte_entry::run(argc, argv);
}
