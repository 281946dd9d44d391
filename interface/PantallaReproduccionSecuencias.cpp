/*
 * Joins the replay controls to the interface and to the shell's logic step. Events from children
 * reach NotificarEvento: the speed slider changes the displayed number and the step length, and
 * other named controls are matched by name in PulsarBoton, which needs the interface set by
 * PonerInterfaz. The step is shared with the main loop, so both End and the destructor put the
 * normal one back.
 */
#include "interface/PantallaReproduccionSecuencias.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/SliderGUI.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kNombreJugador = "NombreJugador";
constexpr const char* kDisplayVelocidad = "DisplayVelocidad";
constexpr const char* kDisplayTiempoTotal = "DisplayTiempoTotal";
constexpr const char* kSlider = "SlVelocidad";
constexpr const char* kCiclar = "CiclarCivilizacion";
constexpr const char* kVision = "CommutarVision";
constexpr const char* kRebobinar = "RebobinarSecuencia";
constexpr const char* kPausar = "PausarSecuencia";
// The pause of the replay controls.
constexpr int32_t kControlPausa = 0;

}  // namespace

int32_t CPantallaReproduccionSecuencias::DuracionPaso(int32_t velocidad) {
    // The polynomial gives logic steps per second and 1000 over it their length in milliseconds.
    // Speed 1 gives about 5 steps, speed 33 about 15, and 1000 / 15.0001 = 66.67 is cut to 66.
    const double v = double(velocidad);
    return int32_t(1000.0 / (0.005 * v * v + 0.1425 * v + 4.8526));
}

void CPantallaReproduccionSecuencias::MostrarVelocidad(int32_t velocidad) {
    CControlGUI* display = BuscarHijo(kDisplayVelocidad);
    if (display == nullptr) return;
    char texto[16];
    std::snprintf(texto, sizeof texto, "%d", int(velocidad));
    // Widening char by char is enough, since the text holds only digits and perhaps a minus sign.
    const std::u16string ancho(texto, texto + std::strlen(texto));
    display->PonerTextoW(ancho.c_str());
}

void CPantallaReproduccionSecuencias::HijosCreados() {
    CVentanaGUI::HijosCreados();
    const auto* slider = dynamic_cast<const CSliderGUI*>(BuscarHijo(kSlider));
    // Only the number is shown here; the step length changes with the slider's first event.
    if (slider != nullptr) MostrarVelocidad(slider->DarPosicion() + 1);
    if (CControlGUI* total = BuscarHijo(kDisplayTiempoTotal)) {
        char16_t texto[CConfiguracion::kLongTexto];
        const char* tiempo = DarConfiguracion()->TiempoSecuencia;
        total->PonerTextoW(AAnchoN(texto, tiempo, CConfiguracion::kLongTexto));
    }
}

void CPantallaReproduccionSecuencias::PonerInterfaz(CInterfazJuego* nueva) {
    interfaz = nueva;
    // Shows the name at once. With a null interface or no name control, the old text stays.
    MostrarJugador();
}

// The civilization the interface shows, the local one until the view was passed on.
void CPantallaReproduccionSecuencias::MostrarJugador() {
    CControlGUI* nombre = BuscarHijo(kNombreJugador);
    if (nombre == nullptr || interfaz == nullptr) return;
    const CCivilizacion* mostrada = interfaz->DarCivilizacion();
    if (mostrada == nullptr && interfaz->DarModo() != nullptr) {
        const CMundo* mundo = interfaz->DarModo()->DarMundoJuego();
        mostrada = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    }
    if (mostrada != nullptr) nombre->PonerTextoW(mostrada->DarNombreAncho());
}

// The interface is used unchecked, so the caller must have tested it, as NotificarEvento does.
// After the view moves on, the name is written again to match it.
void CPantallaReproduccionSecuencias::PulsarBoton(const char* nombre) {
    if (std::strcmp(nombre, kCiclar) == 0) {
        interfaz->SiguienteJugadorVista();
        MostrarJugador();
    } else if (std::strcmp(nombre, kVision) == 0) {
        interfaz->ConmutarFlagMundo();
    } else if (std::strcmp(nombre, kRebobinar) == 0) {
        interfaz->RebobinarSecuencia();
    } else if (std::strcmp(nombre, kPausar) == 0) {
        interfaz->ConmutarModoJuego(kControlPausa);
    }
}

// The event goes on up whatever it was.
bool CPantallaReproduccionSecuencias::NotificarEvento(const TEventoGUI& evento) {
    const char* nombre = evento.origen != nullptr ? evento.origen->DarNombre() : nullptr;
    const auto* slider = dynamic_cast<const CSliderGUI*>(evento.origen);
    // The slider is tested first and needs no interface, so the speed can be changed before
    // PonerInterfaz; the buttons do nothing until then.
    if (slider != nullptr && std::strcmp(slider->DarNombre(), kSlider) == 0) {
        const int32_t velocidad = slider->DarPosicion() + 1;
        MostrarVelocidad(velocidad);
        DarServiciosShell()->PonerDuracionPaso(DuracionPaso(velocidad));
    } else if (nombre != nullptr && interfaz != nullptr) {
        PulsarBoton(nombre);
    }
    // The base gets the event after the screen has acted on it, and the answer is false in both
    // cases.
    CVentanaGUI::NotificarEvento(evento);
    return false;
}

CPantallaReproduccionSecuencias::~CPantallaReproduccionSecuencias() {
    DarServiciosShell()->PonerDuracionPaso(kPasoNormal);
}

void CPantallaReproduccionSecuencias::End() {
    DarServiciosShell()->PonerDuracionPaso(kPasoNormal);
    CVentanaGUI::End();
}
