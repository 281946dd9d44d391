#pragma once
// A troop's sound emitter: the loops of its states (marching, fighting, building, repairing, ability
// work), its battle cries and the cues of its events. It sounds only while the local player sees
// the troop and keeps its loops meanwhile, so that they come back when the troop is seen again.
// Each troop kind chooses its marching loop and halt cue (EmisoresTropa.h).
#include <cstdint>

#include "movement/presentation/EmisorSonidosTropa.h"

class CTropa;

// Walking or running.
inline bool EsMarchaSonido(int32_t estado) {
    return estado == SONIDO_ANDANDO || estado == SONIDO_CORRIENDO;
}

class CEmisorTropa : public CEmisorSonidosTropa {
public:
    ~CEmisorTropa() override;

    // The per-tick step: the marching loop follows the soldier count and the running bit, the
    // battle loop and cries follow the close fight, and every record follows what the local
    // player sees.
    void Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Leaving the march for another state sounds the halt.
    void PonerEstado(int32_t estado) override;
    void Parar() override;
    void EmpezarMarcha() override;
    void Morir() override;
    void Combatir(bool cuerpoACuerpo) override { CombatirForzado(cuerpoACuerpo, false); }
    void Construir() override;
    void Reparar() override;
    int32_t DarTipo() const override { return EMISOR_TROPA; }
    void TareaTRZR() override;
    void TareaTLRD(int32_t numero) override;
    void CargarMaquina() override { PonerEstado(SONIDO_CARGANDO); }
    void GolpePuerta() override;
    void PuenteTorre() override;
    void Intensidad(float intensidad) override { PonerIntensidad(intensidad, EsVisible()); }
    void ApagarIntensidad() override { QuitarSonidos(OPCION_SONIDO_INTENSIDAD); }
    void SoltarFamiliar() override;
    // The kind's marching loop; here only the soldier count is remembered.
    virtual void EmpezarSonidoMarcha(bool forzado);
    // The kind's halt cue; none here.
    virtual void TerminarSonidoMarcha() {}

    // Belongs to the troop from then on, started afresh.
    void AsignarDuenyo(CTropa* tropa);
    // Stops and forgets every record of a started emitter, then ends it.
    void End();
    bool EsVisible() const { return EsVisibleEnte(pDuenyo); }
    // A record at the troop, sounding at once only while it is seen.
    void Reproducir(uint32_t codigo, int32_t valor, int32_t opciones, float volumen);
    // Switches the state loop to the code (none for 0) and the state; nothing when the state is
    // already that one, unless forced.
    void CambiarSonido(uint32_t codigo, int32_t estado, bool forzado);
    void CombatirForzado(bool cuerpoACuerpo, bool forzado);
    // The combat state's tick with the troop's close fight as it is now: the battle loop follows
    // it, and while it lasts a battle cry is due whenever the wait has run below 0.
    void PasoCombate(bool cuerpoACuerpo);

    CTropa* DarTropa() const;
    bool DarCombateCuerpo() const { return bCombateCuerpo != 0; }
    int32_t DarUnidadesSonido() const { return nUnidadesSonido; }
    int32_t DarEsperaGrito() const { return nEsperaGrito; }
    void PonerEsperaGrito(int32_t espera) { nEsperaGrito = espera; }

protected:
    int32_t DarNumUnidades() const;
    bool Corriendo() const;

    uint8_t bCombateCuerpo = 0;
    int32_t nUnidadesSonido = 0;
    int32_t nEsperaGrito = 0;

private:
    // Step 1 of Actualizar, by state.
    void ActualizarEstado();
    // One battle cry from a random ordinary soldier, and the wait until the next.
    void GritarBatalla();
    // Step 2: each record follows what the local player sees.
    void ActualizarRegistros();
};

// Ticks until the next battle cry from one draw of the game generator: 10 to 30.
int32_t EsperaGrito(int32_t aleatorio);
