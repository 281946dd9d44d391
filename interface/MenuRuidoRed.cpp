/*
 * Carries the settings of the network delay queue to three sliders and a text box, and back.
 * Activation loads them, Aplicar stores them, and the labels are just a view of the sliders,
 * written again after loading and after events that neither the controller nor "Apply" takes.
 */
#include "interface/MenuRuidoRed.h"

#include <cstdio>
#include <cstdlib>

#include "base/Texto.h"
#include "gui/SliderGUI.h"
#include "orders/ColaRetardo.h"
#include "orders/ConexionDirectPlay.h"

namespace {

constexpr const char* kPerdida = "SlPerdida";
constexpr const char* kLatencia = "SlLatencia";
constexpr const char* kLag = "SlLag";
constexpr const char* kDuracion = "EdPerdida";
constexpr int kLongNumero = 16;

// Each slider and the label that shows its value.
constexpr const char* kEtiquetas[][2] = {
    {kPerdida, "StPerdida"},
    {kLatencia, "StLatencia"},
    {kLag, "StLag"},
};

// salida needs room for kLongNumero characters; the longest value, -2147483648, takes 11 and the
// terminator.
void Numero(int32_t valor, char16_t* salida) {
    char texto[kLongNumero];
    std::snprintf(texto, sizeof texto, "%d", valor);
    AAnchoN(salida, texto, kLongNumero);
}

}  // namespace

void CMenuRuidoRed::PonerSlider(const char* nombre, int32_t valor) const {
    if (auto* slider = Hijo<CSliderGUI>(nombre)) slider->PonerPosicion(valor < 0 ? 0 : valor);
}

int32_t CMenuRuidoRed::DarSlider(const char* nombre) const {
    const auto* slider = Hijo<CSliderGUI>(nombre);
    // A missing slider reads as 0, and Aplicar stores that 0.
    return slider != nullptr ? slider->DarPosicion() : 0;
}

void CMenuRuidoRed::Activar() {
    CMenuVentana::Activar();
    const CColaRetardo& cola = DarColaRetardo();
    PonerSlider(kPerdida, cola.DarPeriodoPerdida());
    PonerSlider(kLatencia, cola.DarLatencia());
    PonerSlider(kLag, cola.DarLag());
    char16_t texto[kLongNumero];
    Numero(cola.DarDuracionPerdida(), texto);
    PonerTextoHijo(kDuracion, texto);
    // Comes last, since the labels read the sliders set above.
    ActualizarEtiquetas();
}

void CMenuRuidoRed::Desactivar() {
    // The controls are read before the window is deactivated.
    Aplicar();
    CMenuVentana::Desactivar();
}

void CMenuRuidoRed::ActualizarEtiquetas() const {
    for (const auto& etiqueta : kEtiquetas) {
        char16_t texto[kLongNumero];
        Numero(DarSlider(etiqueta[0]), texto);
        PonerTextoHijo(etiqueta[1], texto);
    }
}

// The typed duration as a decimal integer; what is not a number gives 0.
void CMenuRuidoRed::Aplicar() const {
    const CControlGUI* edicion = BuscarHijo(kDuracion);
    char texto[kLongNumero] = "";
    if (edicion != nullptr) AEstrechoN(texto, edicion->DarTexto(), kLongNumero);
    CColaRetardo& cola = DarColaRetardo();
    // The number ends at the first character that is not a digit: "250ms" gives 250.
    cola.PonerPerdida(DarSlider(kPerdida), int32_t(std::strtol(texto, nullptr, 10)));
    cola.PonerLatencia(DarSlider(kLatencia));
    cola.PonerLag(DarSlider(kLag));
}

bool CMenuRuidoRed::NotificarEvento(const TEventoGUI& evento) {
    if (PasarAlControlador(evento)) return true;
    if (DeControl(evento, "Apply")) {
        Aplicar();
    } else {
        // Any other event may be a slider's move, so all three labels are written again.
        ActualizarEtiquetas();
    }
    return true;
}
