#pragma once
// The sound library's start and end, and the keyboard hook for the system key combinations.
// Until the library's own work lands it starts nothing and reports success.
#include <cstdint>

// Result of the library's exported operations: 0 no error, 1 error.
using TError = int32_t;

// Starts the library on the data path; 0 on success.
TError InitAuralis(const char* rutaDatos);
// Waits for the library's threads and ends it.
void EndAuralis();
bool AuralisIniciada();
void AuralisPonNombrarThreads(bool nombrar);

// Installs and removes the hook that keeps system key combinations away from the desktop.
void ProtegeTeclasEspeciales();
void DesprotegeTeclasEspeciales();
bool TeclasEspecialesProtegidas();

// Tests make the next InitAuralis fail.
void AuralisSimularFallo(bool fallar);
