#pragma once
// "CURACION_RAPIDA": a medic troop walks to a wounded troop of its side and heals its soldiers
// one at a time, nearest to its medic first, paying mana for the hit points each receives.
#include <cstdint>

#include "combat/actions/AccionCuracion.h"

class CAccionCuracionRapida : public CAccionCuracion {
public:
    CAccionCuracionRapida() : CAccionCuracion(2, 4) {}
    // 1 without a target, with something in the way, or when the target is near and cannot be
    // healed. With a wait the troop sets out after it, else at once.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, int32_t espera);
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarIdPaciente() const { return nIdPaciente; }
    int32_t DarPasoPaciente() const { return nPasoPaciente; }
    int32_t DarVidaACurar() const { return nVidaACurar; }

    // What healing the soldier costs and how much it gets: *coste and nVidaACurar; true when the
    // healing must end after this payment.
    bool CalcularCoste(const CUnidad* paciente, int32_t* coste);

protected:
    const char* DarNombre() const override;
    bool PuedeAtender(const CTropa* objetivo) const override;
    bool PasoActual(CTropa* objetivo) override;

private:
    bool Avanzar(CTropa* objetivo);
    // One step of healing; true at its end.
    bool Curar(CTropa* objetivo);
    bool ElegirPaciente(const CTropa* objetivo);
    bool LlegarAPaciente(CTropa* objetivo);
    void TerminarPaciente(CTropa* objetivo);
    bool FueraDeProteccion(const CTropa* objetivo) const;

    int32_t nIdPaciente = -1;
    int32_t nPasoPaciente = 0;
    int32_t nTiempoCuracion = 0;
    int32_t nVidaACurar = 0;
};
