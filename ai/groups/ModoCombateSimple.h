#pragma once
// The simple combat mode: a whole pass in one step. Every own troop is scored against every
// enemy slot once, melee troops first, then the ranged ones; the best troop's best enemy is
// taken again and again (the first of equal scores stays) until nobody is left, so attackers
// spread over the enemies instead of piling on one. Troops left over stay, fall back or go back
// to their place. Explorers keep out of the fight and send their falcon instead.
#include <cstdint>

#include "ai/groups/ModoCombateGrupo.h"
#include "base/Lista.h"

struct TCandidatoAtaque;

// Bounds of one pass: records past the 160th or candidates past the 1,000th are not made, so a
// pass keeps the first in member and slot order.
constexpr int32_t kMaxRegistrosCombate = 160;
constexpr int32_t kMaxCandidatosAtaque = 1000;

// One own troop in a pass.
struct TRegistroTropaCombate {
    uint32_t flags = 0;
    CLista<TCandidatoAtaque*> candidatos;
    TMiembroBatallon* miembro = nullptr;
    int32_t indice = 0;
};

// One own troop against one enemy slot.
struct TCandidatoAtaque {
    float puntuacion = 0.0f;
    float distancia = 0.0f;  // the toolkit's path measure
    THuecoEnemigo* hueco = nullptr;
    TRegistroTropaCombate* registro = nullptr;
    float distancia2 = 0.0f;  // squared straight distance, ranged only
    bool conCamino = false;
    bool enRango = false;
    bool propiaVisible = false;   // to the enemy's player; true for an enemy without one
    bool enemigoVisible = false;  // to the group's player
    bool viable = false;
    bool melee = false;
};

class CModoCombateSimple : public CModoCombateGrupo {
public:
    ~CModoCombateSimple() override { CModoCombateSimple::End(); }

    // The base Init, then the candidate and record arrays. 1 when either cannot be made.
    [[nodiscard]] int Init(CBatallon* nuevoGrupo, CCerebroIA* nuevoCerebro) override;
    void End() override;
    // The whole pass; always done.
    bool Actualizar(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos, int32_t numHuecos,
                    uint32_t flagsModo, bool* conOrdenes) override;
    int32_t GetTipo() const override { return MODO_COMBATE_SIMPLE; }

    int32_t DarNumCandidatos() const { return numCandidatos; }
    int32_t DarNumRegistros() const { return numRegistros; }

private:
    [[nodiscard]] int ReservarArrays();
    void LiberarArrays();
    void RegistrarMiembros(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                           int32_t numHuecos);
    void CandidatosMelee(THuecoEnemigo* huecos, int32_t numHuecos);
    void CandidatosDistancia(THuecoEnemigo* huecos, int32_t numHuecos);
    TCandidatoAtaque* NuevoCandidato(TRegistroTropaCombate* registro, THuecoEnemigo* hueco);
    bool PasaCorrea(TCandidatoAtaque* candidato);
    float PuntuarMelee(TCandidatoAtaque* candidato);
    float PuntuarDistancia(TCandidatoAtaque* candidato);
    void Asignar(CLista<TRegistroTropaCombate*>* registros, bool melee);
    void Ejecutar(TCandidatoAtaque* candidato);
    void Seguimiento(CLista<TRegistroTropaCombate*>* registros, CLista<TMiembroEntrada>* miembros);

    float distanciaMeleeMin = -1.0f;
    float distanciaMeleeMax = -1.0f;
    float distanciaDistMin = -1.0f;
    float distanciaDistMax = -1.0f;
    float distancia2DistMin = -1.0f;
    float distancia2DistMax = -1.0f;
    int32_t numCandidatos = 0;
    int32_t numRegistros = 0;
    TCandidatoAtaque* candidatos = nullptr;      // kMaxCandidatosAtaque, owned
    TRegistroTropaCombate* registros = nullptr;  // kMaxRegistrosCombate, owned
    CLista<TRegistroTropaCombate*> registrosMelee;
    CLista<TRegistroTropaCombate*> registrosDistancia;
    uint32_t flagsPasada = 0;
};
