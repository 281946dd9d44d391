#pragma once
// Thread names for debuggers and system tools, and naming the threads that a library call starts.
#include <cstdint>

#include "base/Lista.h"

// Names a thread of this process; idThread 0 is the calling thread. Names are cut to the system's
// 15 bytes. Failures (a thread that ended meanwhile) go unnoticed: names are only an aid.
void PonerNombreThread(const char* nombre, uint32_t idThread);

// A list of this process's threads, taken before a call that starts threads, so that the threads
// that appear during the call can be named afterwards:
//
//     instantanea.Init();
//     IniciarAlgo();
//     instantanea.NombrarNuevos("Algo");
class CInstantaneaThreads {
public:
    CInstantaneaThreads() = default;
    CInstantaneaThreads(const CInstantaneaThreads&) = delete;
    CInstantaneaThreads& operator=(const CInstantaneaThreads&) = delete;

    // Records the ids of the threads that exist now (the previous record is dropped).
    void Init();
    // Names every thread that exists now and was not recorded by Init. Does nothing before Init
    // (or after Reset): without a record every thread would look new.
    void NombrarNuevos(const char* nombre);
    // Forgets the record.
    void Reset();

    bool EstaTomada() const { return tomada; }
    int DarNumThreads() const { return ids.DarNumElementos(); }

private:
    bool tomada = false;
    CLista<uint32_t> ids;
};
