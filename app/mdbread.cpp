// The reader of Access files, run by the program in a child process of its
// own for each table it reads (see platform/AccessReader.h): a damaged file
// can end this process, never the program with the user's windows.
#include "platform/AccessReader.h"

int main(int argc, char** argv) { return mdb::ReaderProcessMain(argc, argv); }
