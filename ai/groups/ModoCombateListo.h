#pragma once
// The smart combat mode, the default one: a combat pass spread over ten or more AI ticks so a
// big fight never stalls one tick. The pass sets up a cell area around the group and its
// enemies (coverage rings of the visible enemies, clusters of the troops in contact), sends a
// centurion and a medic to each cluster, positions the ranged troops one per tick, and assigns
// the melee troops with matchups (pikes against horse), formation reactions (planted pikes,
// testudo, raised weapons, each under a 90-tick cooldown) and cavalry flank routes around the
// other enemies. The cell area, the support placement and the formation states live from pass
// to pass; records and candidates for one pass.
//
// Lock-step state: no random draw; every walk follows member, slot, record and candidate order;
// strictly greater scores win, so the first of equal ones stays.
#include <cstdint>
#include <memory>

#include "ai/analysis/PosicionamientoCombate.h"  // TCandidatoObjetivo
#include "ai/groups/EstadoFormacionTropa.h"
#include "ai/groups/ModoCombateGrupo.h"
#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/VectorDinamico.h"

class CAreaCeldas;
class CColocacionApoyo;
class CEnte;
class CTropa;

class CModoCombateListo : public CModoCombateGrupo {
public:
    static constexpr int32_t kMaxRegistros = 160;
    static constexpr int32_t kMaxCandidatos = 1000;
    // Ticks a formation record must age before the troop may change that formation again.
    static constexpr int32_t kTicksEnfriamiento = 90;

    // The pass's stages.
    enum : int32_t { ETAPA_INACTIVA = 0, ETAPA_PREPARACION = 1, ETAPA_ASIGNACION = 2 };
    // Preparation steps (grid, coverage, second grid, clusters) and assignment steps.
    static constexpr int32_t kPasosPreparacion = 4;
    enum : int32_t {
        ASIGNACION_CLASIFICAR = 0,
        ASIGNACION_APOYO = 1,
        ASIGNACION_DISTANCIA = 2,
        ASIGNACION_MELEE = 3,
        ASIGNACION_SEGUIMIENTO = 4,
    };
    // Flags of a candidate.
    enum : uint32_t {
        CANDIDATO_PROPIA_VISIBLE = 0x4,   // the own troop, to the enemy's player
        CANDIDATO_ENEMIGO_VISIBLE = 0x8,  // the enemy, to the group's player
        CANDIDATO_VIABLE = 0x10,
        CANDIDATO_FLANCO = 0x20,
        CANDIDATO_EVALUADO = 0x40,
        CANDIDATO_REACCION = 0x80,
        CANDIDATO_CORRER_FLANCO = 0x100,
    };
    // Formation reactions; leaving always means the troop's standard formation.
    enum : int32_t {
        REACCION_NINGUNA = -1,
        REACCION_PLANTAR = 0,
        REACCION_DESPLANTAR = 1,
        REACCION_TORTUGA = 2,
        REACCION_DEJAR_TORTUGA = 3,
        REACCION_LEVANTAR_ARMAS = 4,
        REACCION_BAJAR_ARMAS = 5,
    };
    // The memo kind of a formation change.
    static constexpr int32_t kInstruccionFormacion = 5;

    // One own troop of the melee assignment.
    struct TRegistroTropaCombate {
        uint32_t flags = 0;
        CLista<int32_t> candidatos;  // indices into the candidates
        TMiembroBatallon* miembro = nullptr;
        int32_t indice = 0;
    };
    // One own troop against one enemy slot.
    struct TCandidatoAtaque {
        float puntuacion = 0.0f;
        float distancia = 0.0f;
        THuecoEnemigo* hueco = nullptr;
        int32_t registro = -1;
        int32_t indice = 0;
        uint32_t flags = 0;
        int32_t reaccion = REACCION_NINGUNA;
        CLista<TVector2D> ruta;  // the flank route
    };

    CModoCombateListo();
    ~CModoCombateListo() override;

    // The base Init, stage and steps 0, then the candidate and record arrays; 1 when either
    // cannot be had.
    [[nodiscard]] int Init(CBatallon* nuevoGrupo, CCerebroIA* nuevoCerebro) override;
    void End() override;
    // One step of the pass: the start, a preparation step or an assignment step.
    bool Actualizar(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos, int32_t numHuecos,
                    uint32_t flagsModo, bool* conOrdenes) override;
    void Reiniciado() override { avisoReinicio = true; }
    int32_t GetTipo() const override { return MODO_COMBATE_LISTO; }
    // The fight's cell area as the pass last left it: its influence, its buckets, the contact
    // clusters and the coverage maps.
    void DibujarDebug(IRenderContext* contexto) override;
    void QuitarTropa(int32_t idTropa) override;
    // The base record, then the pass as it stands (loads resume it mid-pass). 0, or 1 for a
    // failed or damaged value.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    int32_t DarEtapa() const { return etapa; }
    int32_t DarPasoPreparacion() const { return pasoPreparacion; }
    int32_t DarPasoAsignacion() const { return pasoAsignacion; }
    int32_t DarCursorDistancia() const { return cursorDistancia; }
    int32_t DarNumCandidatos() const { return numCandidatos; }
    int32_t DarNumRegistros() const { return numRegistros; }
    const TCandidatoAtaque& DarCandidato(int32_t i) const { return candidatos[i]; }
    const TRegistroTropaCombate& DarRegistro(int32_t i) const { return registros[i]; }
    CAreaCeldas* DarArea() const { return area.get(); }
    CColocacionApoyo* DarColocacion() const { return colocacion.get(); }
    CEstadosFormacion& DarEstados() { return estados; }
    bool FlancoActivo() const { return flancoActivo; }
    int32_t DarNumDistancia() const { return distancia.DarNumElementos(); }

private:
    [[nodiscard]] int ReservarArrays();
    void LiberarArrays();
    void VaciarPasada();
    void EmpezarPasada(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                       int32_t numHuecos, uint32_t flagsModo);
    [[nodiscard]] bool PrepararArea(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                                    int32_t numHuecos);
    void RegistrarTropas(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                         int32_t numHuecos);
    void CrearEstados(const CTropa* tropa);
    void PasoPreparacion();
    // True once the last assignment step ran.
    bool PasoAsignacion(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                        int32_t numHuecos);
    void Clasificar(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos, int32_t numHuecos);
    void AnyadirRegistro(TMiembroBatallon* miembro, const CTropa* tropa);
    // True once the cursor went round every ranged troop.
    bool PosicionarDistancia(THuecoEnemigo* huecos, int32_t numHuecos);
    void AsignarMelee(THuecoEnemigo* huecos, int32_t numHuecos);

    // Candidates.
    TCandidatoAtaque* NuevoCandidato(TRegistroTropaCombate* registro, THuecoEnemigo* hueco);
    void EvaluarCandidato(TCandidatoAtaque* candidato, CTropa* tropa,
                          THuecoEnemigo* huecos, int32_t numHuecos);
    bool PasaCorrea(TCandidatoAtaque* candidato, CTropa* tropa, CEnte* enemigo);
    bool EnBosqueCerrado(const CTropa* tropa) const;
    void ReaccionPiqueros(TCandidatoAtaque* candidato, CTropa* tropa, const CTropa* enemigo);
    void ReaccionTortuga(TCandidatoAtaque* candidato, const CTropa* tropa);
    // The change to the wanted state is allowed by the record's cooldown.
    bool PermiteCambio(TEstadoFormacionTropa* estado, bool deseado) const;
    bool BajoFuego(const CTropa* tropa) const;
    bool BuscarRutaFlanco(TCandidatoAtaque* candidato, CTropa* tropa, const CTropa* enemigo,
                          THuecoEnemigo* huecos, int32_t numHuecos, bool evitarTodos);

    // Scores, selection and execution.
    float Puntuar(TCandidatoAtaque* candidato);
    void Ejecutar(TCandidatoAtaque* candidato);
    void EjecutarAtaque(TMiembroBatallon* miembro, CTropa* tropa, const THuecoEnemigo* hueco);
    bool EjecutarReaccion(TCandidatoAtaque* candidato, TMiembroBatallon* miembro, CTropa* tropa);
    void EjecutarFlanco(TCandidatoAtaque* candidato, TMiembroBatallon* miembro, CTropa* tropa);
    void TomarBordeAlcance(TMiembroBatallon* miembro, CTropa* tropa, const CTropa* enemigo);
    // The queued running attack, or the approach of an unseen enemy.
    void LuegoAtacar(TMiembroBatallon* miembro, CTropa* tropa, const THuecoEnemigo* hueco);
    void Aproximar(TMiembroBatallon* miembro, const CTropa* tropa, int32_t idEnemigo);
    void Seguimiento(CLista<TMiembroEntrada>* miembros);
    bool HayConOrdenes(CLista<TMiembroEntrada>* miembros) const;

    // Save.
    [[nodiscard]] int SerializarObjetos(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarCandidatos(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarCandidato(CArchivo* archivo, CMovimientoGrupo* control,
                                          TCandidatoAtaque* candidato);
    [[nodiscard]] int SerializarRegistros(CArchivo* archivo);
    [[nodiscard]] int SerializarListasPasada(CArchivo* archivo);

    std::unique_ptr<CAreaCeldas> area;
    std::unique_ptr<CColocacionApoyo> colocacion;
    float distanciaMin = 0.0f;
    float distanciaMax = 0.0f;
    int32_t numCandidatos = 0;
    int32_t numRegistros = 0;
    TCandidatoAtaque* candidatos = nullptr;      // kMaxCandidatos, owned
    TRegistroTropaCombate* registros = nullptr;  // kMaxRegistros, owned
    CLista<TRegistroTropaCombate*> registrosMelee;
    CVectorDinamico<TMiembroBatallon*> distancia;
    int32_t cursorDistancia = 0;
    uint32_t flagsPasada = 0;
    CEstadosFormacion estados;
    int32_t etapa = ETAPA_INACTIVA;
    int32_t pasoPreparacion = 0;
    int32_t pasoAsignacion = 0;
    bool avisoReinicio = false;
    bool flancoActivo = false;
};
