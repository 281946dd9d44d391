#pragma once
// A great sword: each blow sweeps every soldier that attacks it, harder the more there are.
#include "combat/ComportamientoUnidadInfanteriaLigera.h"

class CComportamientoUnidadEspadon : public CComportamientoUnidadInfanteriaLigera {
public:
    static constexpr int32_t kTipo = 23;
    CComportamientoUnidadEspadon() : CComportamientoUnidadInfanteriaLigera(kTipo) {}

    [[nodiscard]] int Init(CUnidad* nuevaUnidad) override;
    using CComportamientoUnidadInfanteriaLigera::Init;
    void ResolverGolpe() override;
    void GolpearUnidad(CUnidad* objetivo) override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    int32_t DarDanyoBarrido() const { return danyoBarrido; }

private:
    bool BarrerAtacantes();
    void CalcularDanyoBarrido(CUnidad* objetivo);
    CUnidad* Maquina(CUnidad* soldado) const;

    // The damage of the last sweep, dealt to each soldier it reaches; -1 before the first.
    int32_t danyoBarrido = -1;
};
