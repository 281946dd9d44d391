#pragma once
// The destination banners of a troop: one waving banner stands wherever the troop was sent and
// has yet to arrive, on the ground or on a wall section, oldest first. While the player holds
// Shift, the banners of the player's troops show with a line through the troop and its
// destinations, and the banner under the mouse is highlighted. A banner is its point and wall
// section; its model in the visual world is only its picture, so a troop keeps the same banners
// whether or not anything is drawn.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector3.h"
#include "movement/bodies/Cuerpo.h"
#include "movement/presentation/ElementoVisual.h"

class CMundo;
class CTropa;
class IEscenarioVisual;
class IObjetoGrafico;

constexpr const char* kModeloPendon = "Pendon_Viento";
// Pixels around a banner's foot that the mouse points at it from.
constexpr float kRadioPendon = 30.0f;
// Milliseconds of one world tick.
constexpr int32_t kMilisegundosTick = 66;

struct TPendon {
    TVector3 posicion;
    int32_t idMuralla = -1;
    int32_t idModelo = -1;  // its model in the visual world; -1 none
    int32_t malla = 0;      // the mesh the model shows: 1 highlighted
    int32_t tiempoObjetivo = 0;
    int32_t tiempoAlcanzado = 0;
};

class CPendonTropa final : public CElementoVisual {
public:
    ~CPendonTropa() override;

    // The highlighted banner lies within kRadioPendon pixels of the point on the screen.
    bool EstaBajoPunto(float x, float y, IRenderContext* contexto) override;
    // Shows the banners and the line through them while the player may see them; hides them
    // otherwise.
    void DibujarMundo(IRenderContext* contexto) override;
    // A selected troop's banners: the one under the mouse is highlighted, and they wave
    // between ticks.
    void ActualizarFrame(IRenderContext* contexto, float fraccion) override;
    void ActualizarTick() override;

    // Registers with the table (none: headless) as banners of the troop; no banner. 0.
    int Init(IObjetos3D* tabla, CMundo* mundo, CTropa* tropa);
    // Takes every banner and its model away, then leaves the table.
    void End();
    // A banner at the map point, at the height of the wall section of that id (-1 the ground).
    // The banner count.
    int32_t CrearPendon(float x, float z, int32_t idMuralla);
    int32_t CrearPendonEn(const TVector3& punto, int32_t idMuralla);
    // The oldest banner goes; the count left.
    int32_t QuitarPrimero();
    // The first banner at the point (within 1e-6) on that wall section goes.
    void QuitarEn(float x, float z, int32_t idMuralla);
    void QuitarTodos();

    const CLista<TPendon>& DarPendones() const { return lPendones; }
    const TPendon* DarResaltado() const { return pResaltado; }

private:
    IEscenarioVisual* DarEscenario() const;
    IObjetoGrafico* DarModelo(const TPendon& pendon) const;
    // Frees the banner's model and drops the banner.
    void Quitar(CLista<TPendon>::TNodo* nodo);
    // The troop's player may see the banners now.
    bool SeVen() const;
    // The banner takes the mesh and starts its waving again when it showed another.
    void PonerMalla(TPendon* pendon, int32_t malla) const;
    void Avanzar(TPendon* pendon, int32_t milisegundos) const;
    // The banner's foot projects within kRadioPendon pixels of the screen point.
    static bool CercaDe(const TPendon& pendon, float x, float y, IRenderContext* contexto);
    bool TropaSeleccionada() const;

    CLista<TPendon> lPendones;
    CMundo* pMundo = nullptr;
    CTropa* pTropa = nullptr;
    TPendon* pResaltado = nullptr;
};
