#include "interface/PantallaReproduccionSecuencias.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/ServiciosShell.h"
#include "gui/SliderGUI.h"
#include "interface/ModoJuegoInterfaz.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kNombreJugador = "NombreJugador";
constexpr const char* kDisplayVelocidad = "DisplayVelocidad";
constexpr const char* kSlider = "SlVelocidad";

}  // namespace

int32_t CPantallaReproduccionSecuencias::DuracionPaso(int32_t velocidad) {
    const double v = double(velocidad);
    return int32_t(1000.0 / (0.005 * v * v + 0.1425 * v + 4.8526));
}

void CPantallaReproduccionSecuencias::MostrarVelocidad(int32_t velocidad) {
    CControlGUI* display = BuscarHijo(kDisplayVelocidad);
    if (display == nullptr) return;
    char texto[16];
    std::snprintf(texto, sizeof texto, "%d", int(velocidad));
    const std::u16string ancho(texto, texto + std::strlen(texto));
    display->PonerTextoW(ancho.c_str());
}

void CPantallaReproduccionSecuencias::HijosCreados() {
    CVentanaGUI::HijosCreados();
    const auto* slider = dynamic_cast<const CSliderGUI*>(BuscarHijo(kSlider));
    if (slider != nullptr) MostrarVelocidad(slider->DarPosicion() + 1);
}

void CPantallaReproduccionSecuencias::PonerModo(IModoJuegoInterfaz* nuevo) {
    modo = nuevo;
    CMundo* mundo = modo != nullptr ? modo->DarMundoJuego() : nullptr;
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    CControlGUI* nombre = BuscarHijo(kNombreJugador);
    if (nombre != nullptr && local != nullptr) nombre->PonerTextoW(local->DarNombreAncho());
}

// The event goes on up whatever it was.
bool CPantallaReproduccionSecuencias::NotificarEvento(const TEventoGUI& evento) {
    const auto* slider = dynamic_cast<const CSliderGUI*>(evento.origen);
    if (slider != nullptr && std::strcmp(slider->DarNombre(), kSlider) == 0) {
        const int32_t velocidad = slider->DarPosicion() + 1;
        MostrarVelocidad(velocidad);
        DarServiciosShell()->PonerDuracionPaso(DuracionPaso(velocidad));
    }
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
