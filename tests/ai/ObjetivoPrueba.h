#pragma once
// An objective for the tests of strategies and objectives: its type, whether it is settled,
// fighting or wants to retreat are set by the case; it lists the troops the case names as free,
// and counts the hooks the base calls.
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/objectives/Objetivo.h"

class CObjetivoPrueba : public CObjetivo {
public:
    explicit CObjetivoPrueba(int32_t tipo = OBJETIVO_ATACAR_PUNTO) : tipo(tipo) {}

    void Preparar() override { preparaciones++; }
    void Comenzar() override { comienzos++; }
    int32_t GetTipo() const override { return tipo; }
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return asentado; }
    bool EstoyCombatiendo() const override { return combatiendo; }
    bool DebeRetirarse() const override { return retirarse; }
    void GetPosicion(TVector2D* punto) const override { *punto = posicion; }
    int32_t DarIdPueblo() const override { return idPueblo; }
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override {
        listados++;
        *lista = libres;
    }
    void TropaQuitada(int32_t /*idTropa*/) override { quitadas++; }
    void ConstruccionTerminada(int32_t idTropa) override { construidas.push_back(idTropa); }

    int32_t tipo;
    bool asentado = false;
    bool combatiendo = false;
    bool retirarse = false;
    TVector2D posicion{};
    int32_t idPueblo = -1;
    std::vector<TTropaLibreListada> libres;
    int preparaciones = 0;
    int comienzos = 0;
    int listados = 0;
    int quitadas = 0;
    std::vector<int32_t> construidas;
};
