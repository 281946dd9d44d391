#pragma once
// The attack behaviour of a mobile ballista and its crew: it loads one projectile at a time, with
// the crew playing the loading and firing gestures in turn and the machine waiting for them
// between the steps (at most 150 ticks of a crew that does not move on), faces its aim in the
// attack formation and fires only along a free line. Not engaged, it loads in advance and waits
// with its projectile ready. The catapult's behaviour is this cycle with its own steps.
//
// Machine states: 0 unloaded, 1 the crew takes its places or waits before firing, 2 (catapult)
// the ammunition comes, 3 loaded, 4 ready to fire, 5 fired.
#include "combat/ComportamientoTropa.h"

class CCuerpoUnidad;
class CEmisorSonidosTropa;

// Ticks without a change of the crew's busy count after which the machine goes on anyway.
constexpr int32_t kEsperaMaximaTripulacion = 149;
// Launch options of the ballista's bolt: straight and aimed.
constexpr uint32_t kOpcionesProyectilBallesta = 514;
// Launch options of the catapult's stone: the arc.
constexpr uint32_t kOpcionesProyectilCatapulta = 1;
// Cells that stop a ballista's line of fire: gates and impassable walls.
constexpr uint32_t kCasillasBloqueanTiro = 0x8800;

class CComportamientoTropaBallesta : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 2;

    CComportamientoTropaBallesta() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }

    [[nodiscard]] int InitTropa(CTropa* nuevaTropa) override;
    void Actualizar() override;
    void ActualizarInterpolado(float a, float b) override;
    // The base record, then the three fields. 0, 1 without an archive or context, or the error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void DejarDeAtacar(bool forzado) override;
    float DarOrientacionUnidad(const CUnidad* unidad) const override;
    bool PermiteMover() const override;
    // Aimed anew only while it may move: loaded and waiting (1) or ready to fire (4).
    bool PuedeCambiarObjetivo() const override { return PermiteMover(); }
    void CambioVisibilidad() override;
    int32_t DarValorMaquina() const override { return 514; }

    // --- the crew's wait ---
    void ReiniciarEspera();
    bool TripulacionLista() const;
    void ContarEspera();

    // --- the cycles ---
    // The crew turns to its places; the busy count is counted anew.
    void OrientarTripulacion();
    // Every soldier plays the crew gesture; special soldiers other than the machine report no
    // end and are not waited for.
    void GestoTripulacion(void (CCuerpoUnidad::*gesto)());
    void CicloCarga();
    // The load cycle's step for the machine state, in whatever formation the troop stands.
    void CargarPorEstado();
    void CicloDisparo(CEnte* objetivo);
    // Whether the line from the troop to the aim point is free of walls and gates.
    virtual bool LineaDeTiroLibre() const;

    int32_t DarIdObjetivoRecarga() const { return nIdObjetivoRecarga; }
    int32_t DarTicksEspera() const { return nTicksEspera; }
    void PonerTicksEspera(int32_t ticks) { nTicksEspera = ticks; }
    int32_t DarUltimosOcupados() const { return nUltimosOcupados; }

protected:
    explicit CComportamientoTropaBallesta(int32_t tipo) : CComportamientoTropa(tipo) {}

    // The steps in which the catapult differs.
    virtual void EmpezarCarga() {}
    virtual void CargarEstado1();
    virtual void CargarEstado2() {}
    virtual void TerminarDisparo() {}
    // Whether a back-row crew soldier of role 6 in that column turns to the left.
    virtual bool ColumnaIzquierda(int32_t columna) const { return columna <= 1; }
    // A new prepared projectile at the machine soldier, its body playing the loading pose; none
    // when it cannot be made.
    void CrearProyectilEnMaquina(uint32_t opciones);
    void Cargado();
    void Disparado();
    CEmisorSonidosTropa* DarEmisorTropa() const;

private:
    bool ControlQuieto() const;
    bool MarchaEnEspera() const;
    void AtenderAtacantes();
    void Combatir();
    void LlevarProyectil();

    int32_t nIdObjetivoRecarga = -1;
    int32_t nTicksEspera = 0;
    int32_t nUltimosOcupados = 0;
};
