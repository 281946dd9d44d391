// The game screen's quick saves: Ctrl+S saves the game into the next of ten rotating files,
// Ctrl+L asks the game mode to load the newest, and Ctrl+Insert lays one step of the camera track
// into a rotating camera sequence file.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Texto.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PantallaJuego.h"
#include "orders/GrabadorReproductor.h"

namespace {

constexpr int kTamRuta = kTamTextoPartida;
// The game mode's request to load a saved game, and its value.
constexpr int32_t kPeticionCargarPartida = 1;
constexpr int32_t kValorPeticionCarga = -1;

}  // namespace

// The split is at the file name's first '.': a dot in a folder (common on Linux) is no extension.
void CPantallaJuego::SiguienteNombreQuicksave(const char* ruta, char* salida, size_t tamano) {
    const std::string texto = ruta != nullptr ? ruta : "";
    const size_t separador = texto.find_last_of("\\/");
    const size_t inicio = separador == std::string::npos ? 0 : separador + 1;
    const size_t punto = std::min(texto.find('.', inicio), texto.size());
    const std::string raiz = texto.substr(0, punto);
    const std::string extension = texto.substr(punto);
    const int32_t reciente = QuicksaveMasReciente(raiz.c_str(), extension.c_str());
    const int32_t siguiente = reciente + 1 < kNumQuicksaves ? reciente + 1 : 0;
    CopiarTextoCortado(salida, tamano, raiz + char('0' + siguiente) + extension);
}

// Refused once the game has ended; the recorder tells the player how the save went.
void CPantallaJuego::GuardarRapido() {
    IModoJuegoInterfaz* modo = Modo();
    CGrabadorReproductor* grabador = modo != nullptr ? modo->DarGrabadorReproductor() : nullptr;
    if (grabador == nullptr || modo->MisionTerminada()) return;
    char nombre[kTamRuta];
    if (!CGrabadorReproductor::DarNombreNuevoQuicksave(nombre, kTamRuta)) {
        grabador->AvisarResultado(true, false);
        return;
    }
    static_cast<void>(grabador->GuardarPartida(nombre));
}

// The load itself is the game mode's, at its next update step.
void CPantallaJuego::CargarRapido() {
    IModoJuegoInterfaz* modo = Modo();
    char nombre[kTamRuta];
    if (modo == nullptr || modo->MisionTerminada() ||
        !CGrabadorReproductor::DarNombreQuicksave(nombre, kTamRuta, false)) {
        return;
    }
    static_cast<void>(modo->PonerPeticion(kPeticionCargarPartida, nombre, kValorPeticionCarga));
}

// The first step of a game opens the file; later steps go on in the file already open.
void CPantallaJuego::GrabarPasoCamaraRapido() {
    char serie[kTamRuta];
    std::snprintf(serie, sizeof serie, "%s%s", kCarpetaPartidas, kQuicksaveCamara);
    char nombre[kTamRuta];
    SiguienteNombreQuicksave(serie, nombre, sizeof nombre);
    static_cast<void>(interfaz->GrabarPasoCamara(nombre, uint32_t(interfaz->DarNumTicks())));
}
