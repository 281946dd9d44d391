#include "interface/PanelTutorial.h"

#include <algorithm>
#include <string>

#include "interface/HandleBoolScript.h"
#include "script/Handle.h"

namespace {

std::u16string Cortar(const char16_t* texto, size_t longitud) {
    std::u16string copia = texto ? texto : u"";
    if (copia.size() > longitud) {
        copia.resize(longitud);
    }
    return copia;
}

CPanelTutorial::TPaso NuevoPaso(const char16_t* titulo, const char16_t* texto) {
    return {Cortar(titulo, kLongitudTituloTutorial), Cortar(texto, kLongitudTextoTutorial)};
}

void Activar(CEntornoScript* entorno, int32_t numero) {
    if (CHandleBool* handle = BuscarHandleBool(entorno, numero)) {
        handle->PonerValor(true);
    }
}

std::u16string Numero(int32_t valor) {
    const std::string texto = std::to_string(valor);
    return std::u16string(texto.begin(), texto.end());
}

}  // namespace

void CPanelTutorial::CrearPanel(int32_t saltar, int32_t siguiente) {
    hayPanel = true;
    oculto = true;
    handleSaltar = saltar;
    handleSiguiente = siguiente;
}

void CPanelTutorial::OcultarPanel(bool ocultar) {
    if (hayPanel) {
        oculto = ocultar;
    }
}

void CPanelTutorial::IntroducirPaso(const char16_t* titulo, const char16_t* texto) {
    pasos.push_back(NuevoPaso(titulo, texto));
}

void CPanelTutorial::IntroducirTip(const char16_t* titulo, const char16_t* texto) {
    tips.push_back(NuevoPaso(titulo, texto));
}

void CPanelTutorial::SeleccionarTip(int32_t indice) {
    if (!tips.empty()) {
        tipElegido = std::clamp(indice, 0, int32_t(tips.size()) - 1);
    }
}

void CPanelTutorial::AvanzarPaso(int32_t paso) {
    if (!hayPanel || pasos.empty()) {
        return;
    }
    actual = std::clamp(paso, 0, int32_t(pasos.size()) - 1);
    maximo = std::max(maximo, actual);
    oculto = false;
}

void CPanelTutorial::PulsarSaltar(CEntornoScript* entorno) const { Activar(entorno, handleSaltar); }

void CPanelTutorial::PulsarSiguientePaso(CEntornoScript* entorno) const {
    if (maximo + 1 < int32_t(pasos.size())) {
        Activar(entorno, handleSiguiente);
    }
}

void CPanelTutorial::Siguiente() { actual = std::min(actual + 1, maximo); }

void CPanelTutorial::Anterior() { actual = std::max(actual - 1, 0); }

std::u16string CPanelTutorial::DarIndice() const {
    const std::u16string titulo = actual < int32_t(pasos.size()) ? pasos[actual].titulo : u"";
    return Numero(actual + 1) + u"/" + Numero(int32_t(pasos.size())) + u" " + titulo;
}
