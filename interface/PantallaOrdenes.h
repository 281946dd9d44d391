#pragma once
// The orders panel: three rows of at most five order buttons placed from the panel's right edge,
// the three page tabs (children 8, 9 and 10) with their empty-page placeholders, the buttons
// shown pushed and the one whose armed order waits for its click. Which buttons a selection gets
// is the interface's (InterfazJuegoPanelOrdenes*.cpp); the panel keeps, places and finds them.
#include <cstdint>
#include <vector>

#include "gui/VentanaGUI.h"

class CBotonOrden;

// What AnyadirBotonOrden is asked for.
struct TBotonOrdenPedido {
    int32_t codigo = 0;
    int32_t fila = 0;
    int32_t celda = 0;  // column in the low 16 bits, row in the high ones
    int32_t estilo = 0;  // index of the interface screen's style table
    const char* nombre = nullptr;
    // 0: the next free column from the left; 1: from the right; other: the value of columnaFija.
    int32_t modoColumna = 0;
    const char16_t* tooltip = nullptr;
    bool deshabilitado = false;
    int32_t columna = -1;  // 0 to 4, or -1 for the column mode's
    int32_t columnaFija = 0;
    bool escuchaDerecho = false;
    bool automatica = false;
    bool automaticaPosible = false;
    int32_t indiceTooltip = -1;  // a localized text's index, used when tooltip is null
};

class CPantallaOrdenes : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "PantallaOrdenes";
    static constexpr int32_t kNumFilas = 3;
    static constexpr int32_t kBotonesPorFila = 5;
    static constexpr int32_t kNumPestanyas = 3;
    static constexpr int32_t kIdPrimeraPestanya = 8;
    // A button's place: x = panel width + column x 34 - 182, y = row x 33 + panel height - 111.
    static constexpr int32_t kPasoX = 34;
    static constexpr int32_t kPasoY = 33;
    static constexpr int32_t kMargenDerecho = 182;
    static constexpr int32_t kMargenInferior = 111;
    static constexpr int32_t kAnchoBoton = 32;
    static constexpr int32_t kAltoBoton = 31;
    // The code of an ability's cancel button, which TieneHabilidad looks for.
    static constexpr int32_t kCodigoCancelarHabilidad = 29;

    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    void HijosCreados() override;

    // Makes the button and places it; the count of buttons now in its row's side, or -1 when it
    // could not be made (a style index outside the table adds none).
    int32_t AnyadirBotonOrden(const TBotonOrdenPedido& pedido);
    // Removes every button of the rows and forgets the pushed and active ones.
    void Vaciar();
    // The tab's button is pushed when it is the given tab and some row holds a button; the
    // others normal. Answers the tab now current.
    int32_t SeleccionarPestanya(int32_t pestanya);
    void ActivarPestanya(int32_t pestanya, bool activa);
    bool PestanyaActiva(int32_t pestanya) const;
    int32_t DarPestanya() const { return pestanya; }
    // The training tab's tooltip and icon: training, or building.
    void PonerTooltipPestanyaEntrenar(bool entrenar);
    // Shows or hides the placeholder of a tab, or of all three for -1.
    void MostrarVacio(bool mostrar, int32_t pestanya);
    // Enables the named child and lets it hear the right button.
    void HabilitarBoton(const char* nombre);

    CBotonOrden* BuscarBotonOrden(int32_t codigo) const;
    CBotonOrden* BuscarBotonOrdenNombre(int32_t codigo, const char* nombre) const;
    // Whether the ability has its cancel button.
    bool TieneHabilidad(const char* habilidad) const;
    bool HayBotonOrden(int32_t codigo) const;
    void PulsarBoton(CBotonOrden* boton);
    void SoltarBotones();
    void PonerBotonActivo(CBotonOrden* boton);
    CBotonOrden* DarBotonActivo() const { return activo; }
    const std::vector<CBotonOrden*>& DarFila(int32_t fila) const { return filas[fila]; }
    const std::vector<CBotonOrden*>& DarPulsados() const { return pulsados; }
    bool HayBotones() const;
    CControlGUI* DarBotonPestanya(int32_t pestanya) const;

private:
    int32_t ElegirFila(int32_t pedida) const;
    int32_t ElegirColumna(const TBotonOrdenPedido& pedido, int32_t fila) const;
    CBotonOrden* CrearBoton(const TBotonOrdenPedido& pedido, int32_t fila, int32_t columna);

    std::vector<CBotonOrden*> pulsados;
    CBotonOrden* activo = nullptr;
    std::vector<CBotonOrden*> filas[kNumFilas];
    // Buttons placed from the left and from the right, per row.
    int32_t izquierda[kNumFilas] = {};
    int32_t derecha[kNumFilas] = {};
    int32_t pestanya = 0;
};
