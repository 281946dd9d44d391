#pragma once
// Takes a village for its objective: the group marches along the objective's route to the
// village's entry point, waits there when told to, then goes in (into the village, or against
// the garrison the side can see) and is done once nobody of an enemy side holds the village.
#include <cstdint>

#include "ai/tactics/Tactica.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CBatallon;
class CRuta;

// The phases of a conquest.
enum TFaseConquista : int32_t {
    FASE_CONQUISTA_SIN_EMPEZAR = 0,
    FASE_CONQUISTA_MARCHA = 1,
    FASE_CONQUISTA_ESPERA = 2,
    FASE_CONQUISTA_ENTRADA = 3,
};

// A member stands at the gathering point within this squared distance.
constexpr float kDistancia2ReunionConquista = 121.0f;
// A member stands by the village within this squared distance.
constexpr float kDistancia2CercaPueblo = 225.0f;
// The name the objective's route takes.
constexpr char kNombreRutaConquista[] = "NOMBRE_CHUNGO";

class CTacticaConquistaPueblo2 : public CTactica {
public:
    CTacticaConquistaPueblo2() = default;
    ~CTacticaConquistaPueblo2() override;

    // When active: the group ended and freed, the route freed, then the base.
    void End() override;
    // Running, marching (the group's joint-attack option set); the group's power kept. True.
    bool Start() override;
    // The phase's step, then the group's; a group without power aborts, not viable.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_CONQUISTA_PUEBLO; }
    void GetTropas(CLista<int32_t>* tropas) const override;
    // A live troop joins the group; a centurion is listed and kept out of fights, free to flee.
    void AddTropa(int32_t idTropa, void* datos) override;
    bool QuitarTropa(int32_t idTropa) override;
    // The group runs an action and its controller is engaged.
    bool EstaCombatiendo() const override;
    // The base record, then the village, phase, group, gathering point, centurions, route,
    // wait flag, power and the owner's fields. 1 without archive or context; else the first
    // error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void DebugDraw(IRenderContext* contexto) override;

    // The base initialisation, the village's entry point as gathering point, a new group; phase
    // 0. 1 (the tactic ended) when the id names no structure or the group cannot be made.
    [[nodiscard]] int Init(int32_t idPueblo, CCerebroIA* nuevoCerebro, bool esperar);
    // The objective's route through the points replaces the previous one.
    void PonerRuta(const CLista<TVector2D>& puntos);
    // The march along the route, offensive when the side's attitude says so.
    void MoverPorRuta();
    // Waiting at the gathering point: march on.
    void Reanudar();
    // Marching or waiting: go in, against the garrison when asked; phase 3.
    void Entrar(bool enGuarnicion);
    void EntrarEnPueblo();
    void EntrarEnGuarnicion();
    // A live member stands within 15 cells of the village.
    bool HayTropaCercaDelPueblo() const;
    // The centurions go on the group's protect side.
    void PriorizarCenturiones();

    int32_t DarPueblo() const { return pueblo; }
    int32_t DarFase() const { return fase; }
    CBatallon* DarBatallon() const { return batallon; }
    const TVector2D& DarPuntoReunion() const { return puntoReunion; }
    const CLista<int32_t>& DarCenturiones() const { return centuriones; }
    const CRuta* DarRuta() const { return ruta; }
    bool DebeEsperar() const { return esperar; }
    int32_t DarPotencia() const { return potencia; }

    // Written and read only by the owning objective.
    uint32_t flagsDuenyo = 0;
    bool hayPuntoDuenyo = false;
    TVector2D puntoDuenyo{0.0f, 0.0f};

private:
    bool HaLlegado() const;
    // The troop that holds the village is alive and of an enemy side.
    bool PuebloEnManoEnemiga() const;
    // The group may target the garrison and no other structure; it goes to the point, offensive.
    void AtacarHacia(const TVector2D& destino);
    [[nodiscard]] int SerializarGrupo(CArchivo* archivo, CContextoSerializacion* contexto);

    CCivilizacion* civilizacion = nullptr;
    int32_t pueblo = -1;
    int32_t fase = FASE_CONQUISTA_SIN_EMPEZAR;
    CBatallon* batallon = nullptr;  // owned
    TVector2D puntoReunion{0.0f, 0.0f};
    CLista<int32_t> centuriones;
    CRuta* ruta = nullptr;  // owned
    bool esperar = false;
    int32_t potencia = 0;
};
