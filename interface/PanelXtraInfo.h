#pragma once
// The extra information panel "PanelXtraInfo" of the game screen: the local side's unit and troop
// control points, losses, kills and honour, and its experience towards the next centurion level
// as a bar with a tooltip. Each text is written only when its control exists.
#include <cstdint>
#include <string>

#include "gui/VentanaGUI.h"

class CCivilizacion;
class IModoJuegoInterfaz;

class CPanelXtraInfo : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "PanelXtraInfo";
    // Width of the experience bar when full.
    static constexpr int32_t kAnchoBarra = 69;

    // The bar's width for the experience between the two thresholds; 0 when they are equal.
    static int32_t AnchoBarra(int32_t experiencia, int32_t umbralAnterior, int32_t umbralSiguiente);
    // The localized format with its two "%d" conversions filled; a format with any other
    // conversion, or another number of them, gives way to "%d/%d".
    static std::u16string FormatearPar(const char16_t* formato, int32_t a, int32_t b);

    void PonerModo(IModoJuegoInterfaz* nuevo) { modo = nuevo; }
    void Actualizar(float factorTick, float factorPaso) override;

private:
    void MostrarCifras(const CCivilizacion& civilizacion);
    void MostrarExperiencia(const CCivilizacion& civilizacion);
    void PonerTexto(const char* nombre, const std::u16string& texto);

    IModoJuegoInterfaz* modo = nullptr;
};
