#pragma once
// The root of the combat behaviours that troops, soldiers and projectiles own: the ordered target,
// the tick counts and the ids of the entities that have the owner as their target. Each class has
// a small type number, saved in front of the behaviour so that a load re-creates the same class.
// The behaviour keeps entity ids, never pointers to other entities, across ticks.
#include <cstdint>

#include "base/Lista.h"

class CArchivo;
class CContextoSerializacion;
class CEnte;

class CComportamiento {
public:
    explicit CComportamiento(int32_t nuevoTipo) : tipo(nuevoTipo) {}
    // End runs first; the attacker list frees its nodes with itself.
    virtual ~CComportamiento() { CComportamiento::End(); }
    CComportamiento(const CComportamiento&) = delete;
    CComportamiento& operator=(const CComportamiento&) = delete;

    // Live again from nothing: End, an empty attacker list, no target, no ticks. 0.
    virtual int Init();
    // Empties the attacker list once; any further call does nothing.
    virtual void End();
    // One logic step: the tick count grows.
    virtual void Actualizar() { ticks++; }
    // One frame between two steps.
    virtual void ActualizarInterpolado(float /*a*/, float /*b*/) {}
    // Engaged on the entity that an order names.
    virtual void PonerObjetivo(int32_t id);
    virtual bool TieneObjetivo() const { return enCombate; }
    // The number its class is created under.
    virtual int32_t DarTipo() const { return tipo; }
    // Engaged, ordered target, tick counts and the attackers' ids. 0, or 1 without an archive or
    // context, for a count the bytes left cannot hold, or the archive's error.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- the attackers: who has the owner as target ---
    // The entity's id joins the tail unless listed; null empties the list.
    void AnyadirAtacante(const CEnte* ente);
    // The first node holding the id goes; false when there is none.
    bool QuitarAtacante(int32_t id);
    // The id of the i-th attacker from 0; -1 past the end.
    int32_t DarAtacante(int32_t indice);
    bool EsAtacante(int32_t id);
    int32_t DarNumAtacantes() const { return atacantes.DarNumElementos(); }

    bool EstaInicializado() const { return inicializado; }
    bool EstaEnCombate() const { return enCombate; }
    void PonerEnCombateRaiz(bool valor) { enCombate = valor; }
    // The target an order gave, -1 none.
    int32_t DarIdObjetivo() const { return idObjetivo; }
    void PonerIdObjetivo(int32_t id) { idObjetivo = id; }
    int32_t DarTicks() const { return ticks; }
    int32_t DarTickGolpe() const { return tickGolpe; }
    void PonerTickGolpe(int32_t tick) { tickGolpe = tick; }

protected:
    // For derived walks that keep or drop entries.
    CLista<int32_t>& DarListaAtacantes() { return atacantes; }

private:
    // The attackers' count and ids.
    int SerializarAtacantes(CArchivo* archivo);

    int32_t tipo = 0;
    bool inicializado = false;
    bool enCombate = false;
    int32_t idObjetivo = -1;
    int32_t ticks = 0;
    int32_t tickGolpe = 0;
    CLista<int32_t> atacantes;
};
