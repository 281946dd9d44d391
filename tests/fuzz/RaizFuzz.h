#pragma once
// What the targets that load from a data root of their own share: message boxes that neither show
// nor print, the root made in /tmp, a text file written under the root, and the definitions read from the root's
// "Def\Formaciones.dat" and "Def\Definiciones.dat".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "base/Escritorio.h"
#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"

namespace fuzz {

// Fuzzed data warns at every turn.
class CEscritorioSilencioso : public CEscritorio {
public:
    TRespuestaCaja MostrarCaja(const TCajaMensaje&) override { return TRespuestaCaja::No; }
};

// The data root of the process's own, "/tmp/varnholt_fuzz_<pid>_<nombre>", with those folders
// in it and the silent desk installed; the root goes when the process ends. Made once, by the
// target's first input.
inline std::filesystem::path CrearRaizPropia(const char* nombre,
                                             std::initializer_list<const char*> carpetas) {
    static std::filesystem::path raiz;
    raiz = "/tmp/varnholt_fuzz_" + std::to_string(::getpid()) + "_" + nombre;
    for (const char* carpeta : carpetas) std::filesystem::create_directories(raiz / carpeta);
    PonerRaizDatos(raiz.c_str());
    static CEscritorioSilencioso escritorio;
    InstalarEscritorio(&escritorio);
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(raiz, error);
    });
    return raiz;
}

inline bool EscribirTexto(const std::filesystem::path& ruta, const char* texto) {
    std::filesystem::create_directories(ruta.parent_path());
    FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool escrito = std::fputs(texto, f) >= 0;
    return std::fclose(f) == 0 && escrito;
}

// A compositions file with one composition: a file without any fails its load, as one that
// defines nothing.
constexpr const char kAgrupamientosMinimos[] =
    "{\r\n*GRUPO { *NOMBRE DEFAULT *UNIDAD { *TIPO S *PESO 1 } }\r\n}\r\n";

// A troop types file with one type of no race: it loads, and the AI finds no type in it.
constexpr const char kTiposTropaMinimos[] = "{\r\n*DEFTIPOTROPA { *NOMBRE NINGUNO }\r\n}\r\n";

// Loads of the AI's saved blocks read the troop types and combat parameter sets again; targets
// that fuzz those blocks need the files, with nothing in them the AI would use.
inline bool EscribirDefinicionesIAVacias(const std::filesystem::path& raiz) {
    return EscribirTexto(raiz / "Def" / "defTipoTropas.dat", kTiposTropaMinimos) &&
           EscribirTexto(raiz / "Def" / "ParamsCombate.dat", "");
}

// The definitions are loaded for each input and freed after it, as the game mode holds them for
// one game: nothing of one input stays for the next.
inline bool CargarDefinicionesRaiz() {
    if (ReiniciarDefiniciones() != 0 || CargarFormaciones("Def\\Formaciones.dat") != 0 ||
        CargarFicheroDefiniciones("Def\\Definiciones.dat") != 0) {
        return false;
    }
    CalcularRangoPotenciaUnidades();
    return true;
}

}  // namespace fuzz
