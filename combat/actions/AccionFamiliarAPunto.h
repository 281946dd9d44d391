#pragma once
// A released familiar goes to a point. There a falcon spirals and watches the troops of other
// civilizations around it: it protects the strongest that does not fight at range, or flies back
// to the point when its spiral runs out with nothing seen. A wolf stays while its brain hunts.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CAccionFamiliarAPunto : public CAccion {
public:
    ~CAccionFamiliarAPunto() override;

    // Orders the familiar to the point (kept on the map); the radius is the spiral's. 0, or the
    // base start's failure.
    [[nodiscard]] int Iniciar(CTropa* familiar, const TVector2D& punto, float radio);
    // Forgets the troops seen, once; then the base End.
    void End() override;
    bool Actualizar() override;
    // The base fields, the point, the radius and the troops seen (count first). A load refuses
    // (1) a count that the bytes left cannot hold.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    const TVector2D& DarPunto() const { return vPunto; }
    float DarRadio() const { return fRadio; }
    const CLista<int32_t>& DarTropasVistas() const { return lTropasVistas; }

private:
    // The troops of other civilizations within the radius of the point join the list, once each;
    // those in closed forest are not seen.
    void BuscarTropas(const TVector2D& centro, float radio);
    // The falcon over the point: true once it chose a troop or flew back.
    bool ElegirTropa();
    // The candidate with most soldiers that does not fight at range, the first on ties.
    CTropa* MejorVista() const;
    int SerializarVistas(CArchivo* archivo);

    TVector2D vPunto;
    float fRadio = 0.0f;
    CLista<int32_t> lTropasVistas;
};
