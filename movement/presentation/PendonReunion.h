#pragma once
// The rally banner of a training structure: the waving banner model stands at the structure's
// rally point, a line runs from the structure's edge to it while the structure is selected or
// Shift is held, and it is highlighted under the mouse while the structure is selected. It is
// only a picture: nothing of the simulation reads it and it is not saved. Without a visual world
// there is no banner, and headless it stays unregistered.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "movement/presentation/ElementoVisual.h"
#include "movement/presentation/PendonTropa.h"

class CEstructura;

class CPendonReunion final : public CElementoVisual {
public:
    ~CPendonReunion() override;

    // Registers with the table (none: headless) for the structure; no banner, both clocks 0.
    // The table's refusal, else 0.
    int Init(IObjetos3D* tabla, CMundo* mundo, CEstructura* estructura);
    // The banner goes, then the element leaves its table.
    void End();
    // A banner (its model loaded into the visual world) at the point with the key, replacing the
    // previous one; none when the model cannot be loaded.
    void PonerPendon(const TVector3& punto, int32_t clave);
    void QuitarPendon();

    // The banner projects within kRadioPendon pixels of the screen point.
    bool EstaBajoPunto(float x, float y, IRenderContext* contexto) override;
    // The line and the banner while the structure is selected or Shift is held; hidden otherwise.
    void DibujarMundo(IRenderContext* contexto) override;
    // The highlight under the mouse while the structure is selected; the waving between ticks.
    void ActualizarFrame(IRenderContext* contexto, float fraccion) override;
    void ActualizarTick() override;

    // Where the line leaves the structure towards the banner.
    TVector3 DarPuntoSalida() const;
    const TPendon* DarPendon() const { return pPendon; }
    int32_t DarTiempoObjetivo() const { return nTiempoObjetivo; }
    int32_t DarTiempoAlcanzado() const { return nTiempoAlcanzado; }

private:
    IEscenarioVisual* DarEscenario() const;
    IObjetoGrafico* DarModelo() const;
    bool EstructuraSeleccionada() const;
    // The banner's mesh; the waving starts again when it showed another.
    void PonerMalla(int32_t malla);
    // The go-around box's edge, turned with the structure, on the banner's side of the centre.
    TVector2D SalidaRectangulo(const TVector2D& centro, const TVector2D& direccion,
                               float anchoX, float anchoY) const;

    TPendon* pPendon = nullptr;
    CEstructura* pEstructura = nullptr;
    CMundo* pMundo = nullptr;
    int32_t nTiempoObjetivo = 0;
    int32_t nTiempoAlcanzado = 0;
};
