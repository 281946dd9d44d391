#pragma once
// Searches for given enemy troops with a selective exploring tactic. An explorer that sights one
// leaves the search to shadow it, and at regular intervals the objective asks for a force,
// gathered near that explorer, that attacks the troop from several sides; while that attack
// exists no other is asked for. It ends when its exploring tactic does.
#include <memory>
#include <vector>

#include "ai/objectives/ObjetivoTactica.h"
#include "ai/tactics/TacticaExploracionSeguir.h"
#include "ai/tactics/TacticaExploracionSelectiva.h"
#include "base/Lista.h"

// One wanted troop being shadowed.
struct TCaceria {
    int32_t idObjetivo = -1;
    int32_t idExplorador = -1;
    // Steps to the next attack request.
    int32_t cuenta = 0;
    std::unique_ptr<CTacticaExploracionSeguir> seguir;
    // The attack objective made for this hunt; -1 none.
    int32_t idAtaque = -1;
};

class CObjetivoBusquedaYCaza : public CObjetivoTactica<CTacticaExploracionSelectiva> {
public:
    ~CObjetivoBusquedaYCaza() override { CObjetivoBusquedaYCaza::End(); }

    // The hunts' tactics, then the exploring one, then the base.
    void End() override;
    // The base step and the tactic's; new sightings become hunts; each hunt steps; the explorer
    // request; the tactic's end becomes the objective's.
    void Update() override;
    void Preparar() override;
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_BUSQUEDA_Y_CAZA; }
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    // The id of the attack objective made for the hunt whose explorer is the troop.
    void PonerRolTropa(int32_t idTropa, int32_t valor) override;
    // The base record, the tactic, the hunts, the numbers and the targets. A failed load keeps
    // no tactic and no hunt.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The attack's powers, gathering radius and interval, and the "EXPLORAR_..." weights of the
    // tactic; other keywords go to the base.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    void CalcularPrioridad() override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    // Ends what was, the base initialisation, the targets kept and a selective tactic looking
    // for them; the wanted explorers of the side's attitude and the attack's default numbers.
    // 0; the base's error or 1 when the tactic cannot start (the objective ended).
    int Init(CCerebroIA* nuevoCerebro, const std::vector<int32_t>& objetivos);

    const std::vector<std::unique_ptr<TCaceria>>& DarCacerias() const { return cacerias; }
    int32_t DarExploradoresDeseados() const { return exploradoresDeseados; }
    int32_t DarPotenciaMinima() const { return potenciaMinima; }
    int32_t DarPotenciaMaxima() const { return potenciaMaxima; }
    float DarRadioRecoleccion2() const { return radioRecoleccion2; }
    int32_t DarMilisegundosEntreAtaques() const { return milisegundosEntreAtaques; }
    const CLista<int32_t>& DarObjetivos() const { return objetivos; }

private:
    void ReiniciarCampos();
    int32_t PasosEntreAtaques() const;
    bool Cazado(int32_t idObjetivo) const;
    bool Cazando(int32_t idExplorador) const;
    void NuevosAvistamientos();
    void Cazar(const TAvistamiento& avistamiento);
    // Whether the hunt goes on.
    bool PasoCaceria(TCaceria* caceria);
    void ComprobarAtaque(TCaceria* caceria);
    [[nodiscard]] int SerializarCacerias(CArchivo* archivo, CContextoSerializacion* contexto);

    std::vector<std::unique_ptr<TCaceria>> cacerias;
    int32_t exploradoresDeseados = -1;
    int32_t potenciaMinima = 0;
    int32_t potenciaMaxima = 0;
    float radioRecoleccion2 = 0.0f;
    int32_t milisegundosEntreAtaques = 0;
    CLista<int32_t> objetivos;
};
