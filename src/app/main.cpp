#include "app/startup.h"

int main(int argc, char **argv)
{
    return veltrano::runVeltrano(argc, argv);
}
