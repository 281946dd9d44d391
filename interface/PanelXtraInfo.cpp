/*
 * Each update reads the local side's figures from the game world and writes them to the panel's
 * child controls, which are found by name. Numbers go out as plain digits, used/limit pairs pass
 * through a localized format that is checked before use, and experience becomes a bar width and a
 * tooltip. The class keeps nothing but the mode pointer, so nothing new is shown until PonerModo
 * has supplied a mode with a world and a local side.
 */
#include "interface/PanelXtraInfo.h"

#include "base/TablaTextos.h"
#include "interface/ModoJuegoInterfaz.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr const char16_t* kFormatoPar = u"%d/%d";

// std::to_string yields ASCII digits and a minus sign, so copying char by char into UTF-16 is
// exact.
std::u16string Numero(int64_t valor) {
    const std::string texto = std::to_string(valor);
    return std::u16string(texto.begin(), texto.end());
}

// The text of the key, or the default format when the tables lack it.
const char16_t* Formato(const char* clave) {
    const char16_t* texto = DarTexto(clave);
    return texto != nullptr && *texto != u'\0' ? texto : kFormatoPar;
}

// The format with its "%d" filled from the values and "%%" as "%"; false at any other
// conversion or when the count differs.
bool Rellenar(const char16_t* formato, const int32_t* valores, int numero, std::u16string* salida) {
    // The output grows as the format is read, so a false return can leave part of the text in
    // salida; FormatearPar clears it before trying again.
    int usados = 0;
    for (const char16_t* c = formato; *c != u'\0'; c++) {
        if (*c != u'%') {
            salida->push_back(*c);
        } else if (c[1] == u'%') {
            salida->push_back(u'%');
            c++;
        } else if (c[1] == u'd' && usados < numero) {
            *salida += Numero(valores[usados++]);
            c++;
        } else {
            return false;
        }
    }
    return usados == numero;
}

}  // namespace

int32_t CPanelXtraInfo::AnchoBarra(int32_t experiencia, int32_t umbralAnterior,
                                   int32_t umbralSiguiente) {
    // With thresholds 100 and 300 and experience 150, the percentage is 50 * 100 / 200 = 25 and
    // the width 25 * 69 / 100 = 17. Both divisions truncate and nothing is clamped: the width
    // stays within 0 to 69 as long as the experience lies between the thresholds. The 64-bit sums
    // keep the subtraction and the products from overflowing.
    const int64_t tramo = int64_t(umbralSiguiente) - umbralAnterior;
    if (tramo == 0) return 0;
    const int64_t porcentaje = (int64_t(experiencia) - umbralAnterior) * 100 / tramo;
    return int32_t(porcentaje * kAnchoBarra / 100);
}

std::u16string CPanelXtraInfo::FormatearPar(const char16_t* formato, int32_t a, int32_t b) {
    const int32_t valores[2] = {a, b};
    std::u16string texto;
    if (formato != nullptr && Rellenar(formato, valores, 2, &texto)) return texto;
    texto.clear();
    static_cast<void>(Rellenar(kFormatoPar, valores, 2, &texto));
    return texto;
}

void CPanelXtraInfo::PonerTexto(const char* nombre, const std::u16string& texto) {
    if (CControlGUI* control = BuscarHijo(nombre)) control->PonerTextoW(texto.c_str());
}

void CPanelXtraInfo::MostrarCifras(const CCivilizacion& civilizacion) {
    const char16_t* formato = Formato("LTEXT_GUI_FORMATO_PUNTOS_CONTROL");
    PonerTexto("PCU", FormatearPar(formato, civilizacion.DarPCUUsados(), civilizacion.DarLimitePCU()));
    PonerTexto("PCT", FormatearPar(formato, civilizacion.DarPCTUsados(), civilizacion.DarLimitePCT()));
    PonerTexto("Losses", Numero(civilizacion.DarUnidadesPerdidas()));
    PonerTexto("Kills", Numero(civilizacion.DarUnidadesMatadas()));
    PonerTexto("PHonor", Numero(civilizacion.DarPuntosHonor()));
}

void CPanelXtraInfo::MostrarExperiencia(const CCivilizacion& civilizacion) {
    const int32_t experiencia = civilizacion.DarExperiencia();
    const int32_t anterior = civilizacion.UmbralNivelActual(experiencia);
    const int32_t siguiente = civilizacion.UmbralSiguienteNivel(experiencia);
    if (CControlGUI* barra = BuscarHijo("BarraExperience")) {
        barra->PonerTamano(AnchoBarra(experiencia, anterior, siguiente), barra->DarAlto());
    }
    CControlGUI* tooltip = BuscarHijo("BarraExperienceTooltip");
    if (tooltip == nullptr || !tooltip->TieneFlags(F_ROLLOVER)) return;
    // Both numbers count from the start of the current level: experience 150 between 100 and 300
    // reads 50/200 in the default format.
    const std::u16string texto = FormatearPar(Formato("LTEXT_GUI_TOOLTIP_EXP"),
                                              experiencia - anterior, siguiente - anterior);
    tooltip->PonerTooltipTexto(texto.c_str());
}

void CPanelXtraInfo::Actualizar(float factorTick, float factorPaso) {
    CMundo* mundo = modo != nullptr ? modo->DarMundoJuego() : nullptr;
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    if (local != nullptr) {
        MostrarCifras(*local);
        MostrarExperiencia(*local);
    }
    CVentanaGUI::Actualizar(factorTick, factorPaso);
}
