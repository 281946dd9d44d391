#pragma once
// The sound library's start and end, the list of its own threads, the switch that has them name
// themselves, the names of sound-device results and the one sleep every pause of the library
// takes. The library carries its own base services (memory manager, settings key, file system
// with its own data root and archives), started here.
#include <cstdint>

#include "sound/TeclasEspeciales.h"

// Result of the library's exported operations: 0 no error, 1 error.
using TError = int32_t;

// Starts the library's base services on the data root and an empty thread list. 0.
TError InitAuralis(const char* rutaDatos);
// Waits for the listed threads to end (checking every 10 ms, at most 1,000 times), then stops
// the base services. Threads still listed after that keep everything they might use: the list,
// the files and the memory manager stay, and standard error says so.
void EndAuralis();
bool AuralisIniciada();

// Whether the library's threads name themselves at their start.
void AuralisPonNombrarThreads(bool nombrar);
bool AuralisDarNombrarThreads();

// Names the calling thread when naming is on.
void AuralisNombrarEsteThread(const char* nombre);

// A listed thread of the library. It runs procedimiento(parametro) and, as its last step, takes
// itself off the list (AuralisQuitarThread).
class CThreadAuralis;
using TProcedimientoThread = void (*)(void* parametro);
// Starts a listed thread; null when it cannot start (it is then not listed). id gets its thread
// id when not null.
CThreadAuralis* AuralisCrearThread(TProcedimientoThread procedimiento, void* parametro,
                                   uint32_t* id);
// The same for threads the library does not ask the id of.
CThreadAuralis* AuralisBeginThread(TProcedimientoThread procedimiento, void* parametro);
// Takes the thread off the list (the first record of that handle).
void AuralisQuitarThread(CThreadAuralis* thread);
int32_t AuralisDarNumThreads();
// Waits for a started thread to return and frees its handle; null is ignored.
void AuralisEsperarThread(CThreadAuralis* thread);

// Results of the sound device's operations, named as DarNombreErrorDS names them.
constexpr uint32_t DS_OK = 0;
constexpr uint32_t DSERR_GENERIC = 0x80004005;
constexpr uint32_t DSERR_OUTOFMEMORY = 0x8007000E;
constexpr uint32_t DSERR_INVALIDPARAM = 0x80070057;
constexpr uint32_t DSERR_CONTROLUNAVAIL = 0x8878001E;
constexpr uint32_t DSERR_PRIOLEVELNEEDED = 0x88780046;
const char* DarNombreErrorDS(uint32_t resultado);

// Every pause of the library (loader pauses, decoder sleeps, the checks of EndAuralis) goes
// through one sleep, which tests replace. Null puts back the real one. Returns the one replaced.
using TFuncionDormir = void (*)(uint32_t milisegundos);
TFuncionDormir AuralisPonFuncionDormir(TFuncionDormir funcion);
void AuralisDormir(uint32_t milisegundos);
