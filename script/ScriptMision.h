#pragma once
// The mission's script: compiled from the file the mission names when the mission loads, started
// when play starts, run one trigger pass per logic tick, ended (running its End trigger) when the
// world is unloaded, saved and restored with saved games.
#include <cstdint>
#include <memory>
#include <string>

class CArchivo;
class CContextoSerializacion;
class CEntornoScript;
class CProgramaScript;

class CScriptMision {
public:
    CScriptMision();
    ~CScriptMision();
    CScriptMision(const CScriptMision&) = delete;
    CScriptMision& operator=(const CScriptMision&) = delete;

    // Ends, then starts without program or name and with the compiler's error list empty.
    int Init();
    // Ends the program (its End trigger runs, the environment and its handles are deleted).
    void End();
    // Compiles the script file (a name under the data root). 0, or 1 when it cannot be opened
    // or does not compile (the errors are queued).
    [[nodiscard]] int Cargar(const char* fichero);
    // Binds the environment to the program, which owns it from then on; nothing without one.
    void VincularEntorno(CEntornoScript* entorno);
    // Starts play (Main runs). Returns 0; nothing without a program.
    int Comenzar();
    // One trigger pass at the given time (ms: world ticks times 66); nothing without a program.
    void Actualizar(int32_t tiempo);
    CProgramaScript* DarPrograma() const { return programa.get(); }
    const std::string& DarNombreFichero() const { return nombreFichero; }

    // Group step, the file name, the program's state, group step. Loading compiles the file
    // again and binds the given environment (already loaded) to it before reading the state; the
    // environment stays the caller's when the file no longer compiles. 0 or the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto,
                                 CEntornoScript* entornoCargado);

private:
    bool inicializado = false;
    std::unique_ptr<CProgramaScript> programa;
    std::string nombreFichero;
};
