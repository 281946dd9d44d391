#pragma once
// A button of the group bar ("GrupoSeleccion"): one of the player's selection groups (0 to 9) or
// of the hero groups (10 to 15), named by its "Grupo" parameter. It shows the icon of the group's
// troop type (a mixed icon for several types), a strip while all of the group is selected and a
// pulse while some troop of it is attacked, and tells its parent of clicks as the in-game widgets'
// events with the hero troop (hero groups) or -1.
#include <cstdint>
#include <vector>

#include "gui/BotonGUI.h"

class CEstiloGUI;
class CInterfazJuego;
class CTropa;

class CBotonGrupoSeleccion : public CBotonGUI {
public:
    static constexpr const char* kTipo = "GrupoSeleccion";
    static constexpr const char* kParametroGrupo = "Grupo";
    static constexpr int32_t kMaxGrupo = 15;
    static constexpr int32_t kPrimerGrupoHeroe = 10;
    // Updates between two looks at the group's state.
    static constexpr int32_t kCuentaEstado = 15;
    // The icon of a group of several troop types: this style's cell (5, 5).
    static constexpr const char* kEstiloMixto = "EstiloTropasSeleccion";
    static constexpr int32_t kCeldaMixta = 5;
    static constexpr uint32_t kColorAtacado = 0xFFFFD0D0;
    static constexpr uint32_t kColorTodos = 0xFF808080;
    static constexpr uint32_t kColorTira = 0xFFFFFF80;
    static constexpr int32_t kAltoTira = 4;

    CBotonGrupoSeleccion() = default;
    ~CBotonGrupoSeleccion() override;

    // The button with its caption; fails (1, the control ended) without a "Grupo" parameter or
    // with one outside 0 to 15.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    void End() override;
    void Actualizar(float factorTick, float factorPaso) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    void DibujarTooltip(int32_t px, int32_t py) override;

    // The group changed: the icon is made again at the next update.
    void MarcarCambio() { cambiado = true; }
    int32_t DarGrupo() const { return grupo; }
    bool EstaAtacado() const { return atacado; }
    bool TodosSeleccionados() const { return todosSeleccionados; }
    uint32_t DarTinte() const { return tinte; }
    const CEstiloGUI* DarEstiloIcono() const { return estiloIcono; }
    int32_t DarCeldaIconoX() const { return celdaX; }
    int32_t DarCeldaIconoY() const { return celdaY; }

    // The pulse of an attacked group's icon at that frame time in milliseconds.
    static uint32_t ColorPulso(uint32_t tiempo);

private:
    CInterfazJuego* DarInterfaz() const;
    // The live troops of the group, in the group's order.
    std::vector<CTropa*> Tropas() const;
    // The hero troop of a hero group; -1 for the player's groups or an empty one.
    int32_t ValorEvento() const;
    void RehacerIcono(const std::vector<CTropa*>& tropas);
    void ComprobarEstado(const std::vector<CTropa*>& tropas);
    void SoltarIcono();
    void DibujarIcono(CRenderContext* contexto, const int32_t rect[4], uint32_t color) const;
    void DibujarHeroe(CRenderContext* contexto, const int32_t rect[4]) const;

    int32_t grupo = -1;
    int32_t celdaX = 0;
    int32_t celdaY = 0;
    CEstiloGUI* estiloIcono = nullptr;
    int32_t cuenta = kCuentaEstado;
    bool cambiado = false;
    bool atacado = false;
    bool todosSeleccionados = false;
    uint32_t tinte = 0xFFFFFFFF;
    // The group's ids when the icon was last made, so a change the interface did not mark is
    // seen too.
    std::vector<int32_t> idsVistos;
};
