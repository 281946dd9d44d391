// The shell's profile operations for the menus, over the program's profile object and settings.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/Aplicacion.h"
#include "app/PerfilJugador.h"
#include "app/ServiciosShellAplicacion.h"
#include "base/ListadoFicheros.h"
#include "base/Registro.h"
#include "base/Texto.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"

namespace {

constexpr const char* kFicheroCatalogo = "Def\\MisionesSingle.dat";

void CopiarTextoAncho(char16_t* salida, const char16_t* texto, size_t tamano) {
    const std::u16string_view vista(texto != nullptr ? texto : u"");
    const size_t n = std::min(vista.size(), tamano - 1);
    std::copy_n(vista.data(), n, salida);
    salida[n] = u'\0';
}

// The file name (no folder, no extension) of the profile whose stored player name is the given
// one; false when none has it. Reading the profiles puts each one's sound settings on the running
// sound, so the current settings' are put back.
bool BuscarFicheroPerfil(const char16_t* nombreJugador, char* nombre, size_t tamano) {
    CConfiguracion temporal;
    CPerfilJugador buscador;
    const bool encontrado = buscador.BuscarPorNombreJugador(nombreJugador, &temporal, false) == 0;
    if (encontrado) {
        std::snprintf(nombre, tamano, "%s", buscador.DarNombre());
    }
    buscador.Reiniciar();
    temporal.LiberarJugadores();
    AplicarOpcionesSonido(*DarConfiguracion());
    return encontrado;
}

}  // namespace

const char* CServiciosShellAplicacion::DarNombrePerfil() const {
    return ::DarNombrePerfil();
}

int32_t CServiciosShellAplicacion::UsarPerfil(const char16_t* nombreJugador) {
    char nombre[CPerfilJugador::kLongNombre];
    if (!BuscarFicheroPerfil(nombreJugador, nombre, sizeof(nombre))) {
        return 1;
    }
    CPerfilJugador* perfil = DarPerfilJugador();
    perfil->Vincular(nombre, DarConfiguracion(), true);
    if (LeerPerfilActual() != 0) {
        return 2;
    }
    static_cast<void>(CRegistro::EscribirTexto("Config", "Perfil", nombre));
    return 0;
}

int32_t CServiciosShellAplicacion::LeerPerfil(const char* nombre, CConfiguracion* destino) {
    CPerfilJugador perfil;
    perfil.Vincular(nombre, destino, false);
    const int32_t resultado = perfil.Cargar();
    perfil.Reiniciar();
    AplicarOpcionesSonido();
    return resultado;
}

int32_t CServiciosShellAplicacion::CrearPerfil(const char16_t* nombreJugador) {
    char nombre[CPerfilJugador::kLongNombre];
    AEstrechoN(nombre, nombreJugador, int(sizeof(nombre)));
    // The new profile starts with no mission won.
    DarCatalogoMisiones()->Cargar(kFicheroCatalogo);
    CConfiguracion* config = DarConfiguracion();
    DarPerfilJugador()->Vincular(nombre, config, true);
    PonerConfiguracionDefecto();
    CopiarTextoAncho(config->NOMBRE_JUGADOR, nombreJugador, CConfiguracion::kLongTexto);
    CopiarTextoAncho(config->NOMBRE_SKIRMISH, nombreJugador, CConfiguracion::kLongTexto);
    if (GuardarPerfil() != 0) {
        // A name that makes no profile file leaves no current profile.
        OlvidarPerfilActual();
        return 1;
    }
    return 0;
}

int32_t CServiciosShellAplicacion::BorrarPerfil(const char16_t* nombreJugador) {
    char nombre[CPerfilJugador::kLongNombre];
    if (!BuscarFicheroPerfil(nombreJugador, nombre, sizeof(nombre))) {
        return 1;
    }
    char ruta[CPerfilJugador::kLongNombre + 16];
    std::snprintf(ruta, sizeof(ruta), "Perfiles\\%s.usr", nombre);
    // A file that cannot be removed shows up again in the list.
    static_cast<void>(BorrarFichero(ruta));
    if (CompararSinMayusculas(nombre, ::DarNombrePerfil()) == 0) {
        OlvidarPerfilActual();
    }
    return 0;
}
