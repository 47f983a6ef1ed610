// Linked into every program of the MinGW build, with -Wl,--wrap=pthread_key_delete.
//
// MinGW-w64's threads runtime keeps its thread keys behind one lock, which threads ending and
// starting at once, each with thread-local objects to destroy, can leave stuck; the next writer
// of the keys then waits for ever. The one key a program here deletes is libstdc++'s for
// thread-local destructors, as the process exits, so the exit never ended: under Wine, a test
// that starts the program (and its two start-up threads) thirty times hung so about one run in
// six, a program of a few lines that starts two threads at a time about one run in thirty. No key
// is deleted: the keys end with the process.

#include <pthread.h>

extern "C" int __wrap_pthread_key_delete(pthread_key_t)
{
    return 0;
}
