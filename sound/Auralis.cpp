/*
 * Starts and stops the sound library and keeps a list of its running threads. InitAuralis brings
 * up the memory manager, the registry key and the files in that order; EndAuralis takes them down
 * in reverse, once the thread list is empty. A started thread stays in g_threads, guarded by
 * g_cerrojoThreads, until its procedure returns and it removes itself; its record lives on until
 * AuralisEsperarThread joins and frees it. Sleeping goes through a replaceable function.
 */
#include "sound/Auralis.h"

#include <atomic>
#include <cstdio>
#include <new>

#include "base/GestorMemoria.h"
#include "base/InstantaneaThreads.h"
#include "base/Lista.h"
#include "base/Registro.h"
#include "base/SistemaFicheros.h"
#include "platform/Threads.h"
#include "platform/Time.h"

class CThreadAuralis {
public:
    plat::Thread thread;
};

namespace {

constexpr const char* kClaveRegistro = "Software\\Quendel\\Varnholt";
// EndAuralis checks the thread list this often, at most this many times (10 s).
constexpr uint32_t kEsperaComprobacion = 10;
constexpr int kComprobacionesMaximas = 1000;

bool g_iniciada = false;
std::atomic<bool> g_nombrarThreads{false};
std::atomic<TFuncionDormir> g_dormir{nullptr};
plat::CriticalSection g_cerrojoThreads;
CLista<CThreadAuralis*> g_threads;

void DormirDeVerdad(uint32_t milisegundos) {
    plat::SleepMs(milisegundos);
}

// The lock is held over listing and starting, so a thread that finishes at once waits in
// AuralisQuitarThread until this is done. Null comes back for a null procedure, lack of memory or
// a failed start.
CThreadAuralis* IniciarThreadListado(TProcedimientoThread procedimiento, void* parametro,
                                     uint32_t* id) {
    auto* registro = procedimiento != nullptr ? new (std::nothrow) CThreadAuralis() : nullptr;
    if (registro == nullptr) {
        return nullptr;
    }
    // Listed before it starts, so its removal at the end always finds it. It carries the name a
    // new thread inherits; it names itself when naming is on.
    g_cerrojoThreads.Enter();
    CLista<CThreadAuralis*>::TNodo* nodo = g_threads.Anyadir(registro);
    const bool iniciado =
        nodo != nullptr &&
        registro->thread.Start(plat::ThreadName(plat::CurrentThreadId()), [=] {
            procedimiento(parametro);
            AuralisQuitarThread(registro);
        });
    // A thread that did not start cannot remove itself, and EndAuralis would wait for it until its
    // time ran out.
    if (!iniciado) {
        g_threads.QuitarNodo(nodo);
    }
    g_cerrojoThreads.Leave();
    if (!iniciado) {
        delete registro;
        return nullptr;
    }
    if (id != nullptr) {
        *id = registro->thread.Id();
    }
    return registro;
}

bool EsperarThreads() {
    for (int i = 0; i < kComprobacionesMaximas; ++i) {
        if (AuralisDarNumThreads() == 0) {
            return true;
        }
        AuralisDormir(kEsperaComprobacion);
    }
    // One more look, for a thread that left the list during the last sleep.
    return AuralisDarNumThreads() == 0;
}

}  // namespace

TError InitAuralis(const char* rutaDatos) {
    if (g_iniciada) {
        EndAuralis();
    }
    if (DarGestorMemoria().Init(false) != 0) {
        return 1;
    }
    // The library reads no setting of its own: a key that cannot be made is simply not kept.
    (void)CRegistro::Abrir(kClaveRegistro);
    // On failure the steps already done are undone here, because EndAuralis does nothing while
    // g_iniciada is false.
    if (AbrirArchivos(rutaDatos) != 0) {
        CRegistro::Cerrar();
        DarGestorMemoria().End();
        return 1;
    }
    g_iniciada = true;
    return 0;
}

void EndAuralis() {
    if (!g_iniciada) {
        return;
    }
    if (!EsperarThreads()) {
        // Freeing what a running thread may still use would crash it: everything stays.
        std::fprintf(stderr,
                     "Auralis: %d threads still running after 10 s; the sound library is left "
                     "started\n",
                     AuralisDarNumThreads());
        // g_iniciada stays true, so a later call can wait again and finish the shutdown.
        return;
    }
    CerrarArchivos();
    CRegistro::Cerrar();
    DarGestorMemoria().End();
    g_iniciada = false;
}

bool AuralisIniciada() {
    return g_iniciada;
}

void AuralisPonNombrarThreads(bool nombrar) {
    g_nombrarThreads = nombrar;
}

bool AuralisDarNombrarThreads() {
    return g_nombrarThreads;
}

CThreadAuralis* AuralisCrearThread(TProcedimientoThread procedimiento, void* parametro,
                                   uint32_t* id) {
    return IniciarThreadListado(procedimiento, parametro, id);
}

CThreadAuralis* AuralisBeginThread(TProcedimientoThread procedimiento, void* parametro) {
    return IniciarThreadListado(procedimiento, parametro, nullptr);
}

// A thread calls this as its last step. The record is not freed here, since the thread object
// inside it still has to be joined.
void AuralisQuitarThread(CThreadAuralis* thread) {
    g_cerrojoThreads.Enter();
    g_threads.QuitarNodo(g_threads.Buscar(thread));
    g_cerrojoThreads.Leave();
}

int32_t AuralisDarNumThreads() {
    g_cerrojoThreads.Enter();
    const int32_t cuenta = g_threads.DarNumElementos();
    g_cerrojoThreads.Leave();
    return cuenta;
}

void AuralisNombrarEsteThread(const char* nombre) {
    if (g_nombrarThreads) {
        PonerNombreThread(nombre, 0);
    }
}

// To be called once per thread, from another thread: the pointer is dead afterwards.
void AuralisEsperarThread(CThreadAuralis* thread) {
    if (thread != nullptr) {
        thread->thread.Join();
        delete thread;
    }
}

const char* DarNombreErrorDS(uint32_t resultado) {
    switch (resultado) {
    case DS_OK: return "DS_OK";
    case DSERR_GENERIC: return "DSERR_GENERIC";
    case DSERR_OUTOFMEMORY: return "DSERR_OUTOFMEMORY";
    case DSERR_INVALIDPARAM: return "DSERR_INVALIDPARAM";
    case DSERR_CONTROLUNAVAIL: return "DSERR_CONTROLUNAVAIL";
    case DSERR_PRIOLEVELNEEDED: return "DSERR_PRIOLEVELNEEDED";
    default: return "Error no enumerado";
    }
}

// The return is never null: with no function set it is DormirDeVerdad, so handing it back later
// restores the earlier behaviour. A null argument also brings back the real sleep.
TFuncionDormir AuralisPonFuncionDormir(TFuncionDormir funcion) {
    TFuncionDormir anterior = g_dormir.exchange(funcion);
    return anterior != nullptr ? anterior : DormirDeVerdad;
}

void AuralisDormir(uint32_t milisegundos) {
    // Read once, so the null test and the call use the same pointer even if another thread swaps
    // it in between.
    TFuncionDormir funcion = g_dormir.load();
    (funcion != nullptr ? funcion : DormirDeVerdad)(milisegundos);
}
