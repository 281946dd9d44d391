#pragma once
// The interface screen ("PantallaInterfaz"): the strip along the bottom of the game screen that
// holds the map panel at the left, the orders panel at the right and the info panel between
// them. It keeps loaded, for the whole game, the twelve styles the order buttons and the troop
// and structure icons look up by index.
#include <cstdint>

#include "base/Lista.h"
#include "gui/VentanaGUI.h"

class CEstiloGUI;
class CPantallaOrdenes;

class CPantallaInterfaz : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "PantallaInterfaz";
    static constexpr const char* kPanelMapa = "PantallaMapa";
    static constexpr const char* kPanelInfo = "PantallaInfo";
    static constexpr const char* kPanelOrdenes = "PantallaOrdenes";
    // The replay controls, which take the orders panel's place while a recording plays back.
    static constexpr const char* kPanelReproduccion = "PantallaReproduccionSecuencias";
    // The order-button styles by category (0 to 5), then the icon styles (6 to 11).
    static constexpr int32_t kNumEstilos = 12;
    static constexpr int32_t kPrimerEstiloIcono = 6;

    ~CPantallaInterfaz() override;

    // The style of the table at that index; null outside it.
    static const char* DarNombreEstilo(int32_t indice);
    // Whether the ability of that name runs by itself when switched on (definition flag
    // 0x100000); false for a name that is no ability.
    static bool EsHabilidadAutomatica(const char* nombre);

    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    void HijosCreados() override;
    // Only the three panels and the replay controls take the mouse: the gaps between them belong
    // to the game view.
    bool ContienePunto(int32_t px, int32_t py) const override;
    // The window's size: the screen spans its width along the bottom, the orders panel goes to
    // the right edge and the info panel fills the gap.
    void Redimensionar(int32_t ancho, int32_t alto) override;

    CVentanaGUI* DarPanelMapa() const { return panelMapa; }
    CVentanaGUI* DarPanelInfo() const { return panelInfo; }
    CPantallaOrdenes* DarPanelOrdenes() const { return panelOrdenes; }
    // The loaded style of the table's index; null outside it or when it could not be had.
    CEstiloGUI* DarEstilo(int32_t indice) const;
    int32_t DarNumEstilos() const { return estilos.DarNumElementos(); }

private:
    void SoltarEstilos();

    CVentanaGUI* panelMapa = nullptr;
    CVentanaGUI* panelInfo = nullptr;
    CPantallaOrdenes* panelOrdenes = nullptr;
    CLista<CEstiloGUI*> estilos;
};
