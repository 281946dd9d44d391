#pragma once
// Keeps the troops nobody needs together while they wait: troops standing near each other form
// idle groups that wait and defend together, a troop with nobody near waits alone. It orders
// no attack and never ends by itself; every lone troop and every troop of a group that is not
// fighting stays free for any objective that asks the troop manager.
#include <memory>
#include <vector>

#include "ai/groups/Batallon.h"
#include "ai/objectives/Objetivo.h"
#include "base/TablaHashEnteros.h"

class CObjetivoGestionLibres : public CObjetivo {
public:
    ~CObjetivoGestionLibres() override;

    // The groups ended and freed and the table emptied, then the base.
    void End() override;
    // The base step, then every group's.
    void Update() override;
    // Running; the troops held gathered into groups and loners.
    void Preparar() override;
    // Every group waits.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_GESTION_LIBRES; }
    // Once running, a live troop joins the nearest group member or loner within 16 that it
    // may stand by, walking to it, or waits alone.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // Its group, if any, is made again without it and waits.
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    bool EstoyCombatiendo() const override { return false; }
    // The base record, the groups and the loners; a load rebuilds the troop table. A failed
    // load keeps the groups read before the failure for End to free.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Every loner, then every troop of each group that is not fighting, value 0.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    // The base initialisation with no groups, no loners and an empty table. The base's answer.
    int Init(CCerebroIA* nuevoCerebro);

    const std::vector<std::unique_ptr<CBatallon>>& DarGrupos() const { return grupos; }
    const std::vector<int32_t>& DarSolitarias() const { return solitarias; }
    // The troop's group in the table; null for a loner or an unknown troop.
    CBatallon* GrupoDe(int32_t idTropa) const { return tabla.Buscar(uint32_t(idTropa)); }

private:
    // Whether t is near some live member: closer than 7 and, when a cell path for t is found,
    // a path shorter than 7.
    bool CercaDeGrupo(const CTropa& tropa, const std::vector<int32_t>& miembros) const;
    void FormarGrupos();
    // A new group of the troops on the brain's side; null when it cannot start.
    std::unique_ptr<CBatallon> NuevoGrupo(const CLista<int32_t>& ids) const;
    void Mapear(int32_t idTropa, CBatallon* grupo);
    void ReconstruirTabla();
    // The nearest live troop of the handles within 16 of the troop whose place it may stand on;
    // -1 when none.
    int32_t MasCercana(const CTropa& tropa, const std::vector<int32_t>& candidatas,
                       float* distancia2) const;

    std::vector<std::unique_ptr<CBatallon>> grupos;
    std::vector<int32_t> solitarias;
    CTablaHashEnteros<CBatallon*> tabla;
};
