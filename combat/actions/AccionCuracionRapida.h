#pragma once
// "CURACION_RAPIDA": a medic troop walks to a wounded troop of its side and heals its soldiers
// one at a time, nearest to its medic first, paying mana for the hit points each receives. The
// action is not an ability action: it leaves the ability in progress alone and pays by itself.
#include <cstdint>

#include "combat/actions/Accion.h"

struct TDefHabilidad;

class CAccionCuracionRapida : public CAccion {
public:
    ~CAccionCuracionRapida() override;
    // 1 without a target, with something in the way, or when the target is near and cannot be
    // healed. With a wait the troop sets out after it, else at once.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, int32_t espera);
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarIdObjetivo() const { return nIdObjetivo; }
    int32_t DarIdPaciente() const { return nIdPaciente; }
    int32_t DarPasoPaciente() const { return nPasoPaciente; }
    int32_t DarVidaACurar() const { return nVidaACurar; }

    // What healing the soldier costs and how much it gets: *coste and nVidaACurar; true when the
    // healing must end after this payment.
    bool CalcularCoste(const CUnidad* paciente, int32_t* coste);

private:
    bool Detener(CTropa* objetivo);
    bool PasoActual(CTropa* objetivo);
    // One step of healing; true at its end.
    bool Curar(CTropa* objetivo);
    bool ElegirPaciente(const CTropa* objetivo);
    bool LlegarAPaciente(CTropa* objetivo);
    void TerminarPaciente(CTropa* objetivo);
    void MoverSiToca(const CTropa* objetivo);
    bool FueraDeProteccion(const CTropa* objetivo) const;

    int32_t nIdObjetivo = -1;
    int32_t nIdPaciente = -1;
    int32_t nPasoPaciente = 0;
    int32_t nTickOrden = 0;
    int32_t nTiempoCuracion = 0;
    int32_t nVidaACurar = 0;
    int32_t nEsperaInicial = 0;
    bool bContado = false;
};
