/*
 * These fakes let a test drive a body without graphics and then read back, from public fields,
 * what the body asked for. The scene owns the graphic objects and gives them out by numeric id,
 * and it carries the effect manager as a member, so one scene object supplies both services.
 * Launching an effect yields a handle whose id keys the manager's records. Releasing an effect
 * frees its place in the pool but leaves those records readable. Calls that are not recorded do
 * nothing or return a fixed answer.
 */
#pragma once
// Recording stand-ins of the presentation services a body drives: graphic objects that keep what
// they were told, a visual world that makes them (but not those of the models it is told to
// lack) and keeps the corpses left, and an effect manager with a small pool that keeps what each
// effect was told.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "world/IEscenarioVisual.h"
#include "world/IGestorEfectos.h"
#include "world/IObjetoGrafico.h"

namespace prueba {

// Most fields hold just the latest value given, so an earlier call is lost once repeated;
// colocaciones and avanzado accumulate instead.
class CObjetoGraficoRegistro : public IObjetoGrafico {
public:
    void PonerVisible(bool nuevo) override { visible = nuevo; }
    bool EstaVisible() const override { return visible; }
    // The rotation is dropped. The counter tells a repeated placement at the same point from no
    // placement at all.
    void PonerTransformacion(const TCuaternion&, const TVector3& nueva) override {
        posicion = nueva;
        colocaciones++;
    }
    void PonerAnimacion(int indice, int frameInicio, bool, float) override {
        animacion = indice;
        frame = frameInicio;
        // Clearing this marks the latest change as a plain start, not a blend.
        mezclas = 0;
    }
    void MezclarAnimacion(int indice, int frameInicio, bool, int modo, int tiempo,
                          float) override {
        animacion = indice;
        frame = frameInicio;
        // Packs both values into one number: mode 2 with time 150 gives 2150. Times must stay
        // below 1000 to be told apart, as mode 1 with 1200 and mode 2 with 200 both give 2200.
        mezclas = modo * 1000 + tiempo;
    }
    void ActualizarAnimacion(uint32_t tiempo) override { avanzado += tiempo; }
    void PonerFrame(int nuevo) override { frame = nuevo; }
    // No animation name is ever found, so code under test takes its path for a missing animation.
    int DarIndiceAnimacion(const char*) const override { return -1; }
    int DarNumFrames(int) const override { return 0; }
    void PonerObjeto(int indice) override { objeto = indice; }
    // The text is copied, so the caller's buffer may go away afterwards; a null name is not
    // allowed by std::string.
    void PonerObjetoPorNombre(const char* nombre) override { nombreObjeto = nombre; }
    void PonerTextura(int hueco, int32_t variante) override { texturas[hueco] = variante; }
    void PonerSombras(int32_t primera, int32_t segunda) override {
        sombras[0] = primera;
        sombras[1] = segunda;
    }
    void PonerTinte(int32_t nuevo) override { tinte = nuevo; }
    void PonerPajaroLibre(bool libre) override { pajaroLibre = libre; }

    bool visible = false;
    TVector3 posicion;
    int colocaciones = 0;
    int animacion = -1;
    int frame = 0;
    int mezclas = 0;
    uint64_t avanzado = 0;
    int objeto = 0;
    std::string nombreObjeto;
    std::map<int, int32_t> texturas;
    // The -1 values show that no shadows have been set yet.
    int32_t sombras[2] = {-1, -1};
    int32_t tinte = 0;
    bool pajaroLibre = false;
};

class CGestorEfectosRegistro : public IGestorEfectos {
public:
    // Launches through this call leave no trace; those made through LanzarEfectoPrioridad are the
    // ones a test can inspect.
    int32_t LanzarEfecto(int32_t, const TVector3&, int32_t, int32_t) override { return 0; }
    bool ExisteEfecto(int32_t) override { return false; }
    void IniciarFuegoPradera(int32_t, const float (&)[kParametrosFuegoPradera],
                             const float (&)[kParametrosFuegoPradera]) override {}
    void RegistrarEfecto(int32_t) override {}
    void PonerOpcionEfecto(int32_t, uint32_t) override {}
    void AnyadirPuntoEfecto(int32_t, TPuntoEfecto*) override {}
    void QuitarPuntoEfecto(int32_t, TPuntoEfecto*) override {}
    // Every sphere counts as inside, so nothing is skipped for being out of view.
    int TestEsfera(const TVector3&, float) override { return kEsferaDentro; }

    TManejadorEfecto LanzarEfectoPrioridad(int32_t tipo, const TVector3& punto, int32_t,
                                           int32_t prioridad) override {
        // libres is the pool's capacity, not the places left. With libres at 2, a third launch
        // while two effects live returns a default handle, uses up no id and is not logged; ending
        // one of the two makes room again.
        if (static_cast<int>(vivos.size()) >= libres) {
            return {};
        }
        const TManejadorEfecto efecto{++ultimoId, tipo};
        // A new effect is alive but not yet registered; the map's key means alive and its value
        // means registered.
        vivos[efecto.id] = false;
        lanzados.push_back({efecto.id, tipo, punto, prioridad});
        return efecto;
    }
    // Grows the list to reach the block and never shrinks it: setting block 2 first makes three
    // entries, with 0 and 1 left at their defaults. The block must not be negative.
    void ConfigurarEfecto(const TManejadorEfecto& efecto, int bloque,
                          const TParametrosEfecto& parametros) override {
        configuraciones[efecto.id].resize(std::max<size_t>(configuraciones[efecto.id].size(),
                                                           static_cast<size_t>(bloque) + 1));
        configuraciones[efecto.id][static_cast<size_t>(bloque)] = parametros;
    }
    void ActivarEfecto(const TManejadorEfecto& efecto, bool valor) override {
        activo[efecto.id] = valor;
    }
    bool EstaActivoEfecto(const TManejadorEfecto& efecto) override {
        // Checking count first keeps a mere question from inserting an entry, which operator[]
        // would do.
        return activo.count(efecto.id) != 0 && activo[efecto.id];
    }
    void ReiniciarEfecto(const TManejadorEfecto& efecto, const TVector3& punto) override {
        reinicios[efecto.id].push_back(punto);
    }
    void ColocarEfecto(const TManejadorEfecto& efecto, const TVector3& punto) override {
        colocado[efecto.id] = punto;
    }
    void PonerPuntoInicioEfecto(const TManejadorEfecto& efecto, const TVector3& punto) override {
        inicio[efecto.id] = punto;
    }
    void MostrarEfecto(const TManejadorEfecto& efecto, bool valor) override {
        mostrado[efecto.id] = valor;
    }
    bool BuscarEfecto(const TManejadorEfecto& efecto) override { return vivos.count(efecto.id) != 0; }
    // Meant for a live effect: writing through operator[] would put an ended id back in the map,
    // where it would take up a place in the pool.
    void RegistrarManejador(const TManejadorEfecto& efecto) override { vivos[efecto.id] = true; }
    void DesregistrarManejador(const TManejadorEfecto& efecto) override { vivos[efecto.id] = false; }
    bool EstaRegistrado(const TManejadorEfecto& efecto) override {
        return vivos.count(efecto.id) != 0 && vivos[efecto.id];
    }
    void PonerIntensidadEfecto(const TManejadorEfecto& efecto, float valor) override {
        intensidad[efecto.id] = valor;
    }
    bool EmitirOndaAgua(const TManejadorEfecto& efecto, const TVector3&, float paso,
                        const TManejadorEfecto& maestra) override {
        emisiones.push_back({efecto.id, paso, maestra.id});
        return true;
    }
    // The delay is ignored and the effect goes at once. The id is logged here, unlike in Terminar,
    // so a test can tell a release by the body from an effect that ended by itself.
    void LiberarTrasActualizaciones(const TManejadorEfecto& efecto, int32_t) override {
        vivos.erase(efecto.id);
        liberados.push_back(efecto.id);
    }

    struct TEmision {
        int32_t id;
        float paso;
        int32_t maestra;
    };
    struct TLanzamiento {
        int32_t id;
        int32_t tipo;
        TVector3 punto;
        int32_t prioridad;
    };
    // The effect ends by itself, as a spent fire does.
    void Terminar(int32_t id) { vivos.erase(id); }

    // High enough by default that launches succeed; a test lowers it to exercise refusal, and 0
    // refuses every launch.
    int libres = 1000;
    int32_t ultimoId = 0;
    std::map<int32_t, bool> vivos;  // id -> registered
    std::map<int32_t, float> intensidad;
    std::vector<TEmision> emisiones;
    std::vector<int32_t> liberados;
    std::vector<TLanzamiento> lanzados;
    std::map<int32_t, std::vector<TParametrosEfecto>> configuraciones;
    std::map<int32_t, bool> activo;
    std::map<int32_t, bool> mostrado;
    std::map<int32_t, TVector3> colocado;
    std::map<int32_t, TVector3> inicio;
    std::map<int32_t, std::vector<TVector3>> reinicios;
};

class CEscenarioRegistro : public IEscenarioVisual {
public:
    int Init(int, uint32_t) override { return 0; }
    void End() override {}
    int Cargar(const char*) override { return 1; }
    ITerrenoVisual* DarTerreno() override { return nullptr; }
    void Actualizar(int32_t) override {}
    void Render(IRenderContext*, bool) override {}
    ILluvia* DarLluvia() override { return nullptr; }
    void ActualizarLluvia(const TVector3&, const TVector3&, float, float) override {}
    ICampoViento* CrearCampoViento(int) override { return nullptr; }
    void PonerColorEfecto(int32_t, uint32_t) override {}
    void LiberarEfecto(int32_t) override {}
    int LanzarGeneradorParticulas(const TGeneradorParticulas&, ICampoViento*, int32_t*) override {
        return -1;
    }
    int CargarGraficosPraderas(const char*) override { return 0; }
    void PonerHierbaPradera(int, int, const THierbaPradera&) override {}
    IPraderaVisual* DarPraderaVisual() override { return nullptr; }
    IGestorEfectos* DarGestorEfectos() override { return &efectos; }
    int32_t CrearObjetoGrafico(const char*, const char* modelo) override {
        // Logged before the check, so a refused model also appears in the list. A refusal returns
        // -1 and consumes no id.
        modelos.push_back(modelo);
        if (faltan.count(modelo) != 0) {
            return -1;
        }
        // Ids start at 1 and are not reused after an object is destroyed, so an old id cannot
        // reach a newer object.
        objetos[++ultimoId] = std::make_unique<CObjetoGraficoRegistro>();
        return ultimoId;
    }
    IObjetoGrafico* DarObjetoGrafico(int32_t id) override { return Objeto(id); }
    // Deletes the object, so pointers obtained earlier for this id must no longer be used; an
    // unknown id is ignored.
    void DestruirObjetoGrafico(int32_t id) override { objetos.erase(id); }
    void CrearCadaver(const char* nombre, int32_t color, const TCuaternion&, const TVector3&,
                      IObjetoGrafico*) override {
        // A corpse is kept as its name, a space and its colour number, so name "a" with colour 3
        // reads "a 3". Where it lies and its graphic object are not kept.
        cadaveres.push_back(std::string(nombre) + " " + std::to_string(color));
    }

    // Returns null for -1 and for unknown or destroyed ids. The scene keeps ownership, and find
    // avoids adding an empty entry.
    CObjetoGraficoRegistro* Objeto(int32_t id) {
        auto it = objetos.find(id);
        return it == objetos.end() ? nullptr : it->second.get();
    }

    CGestorEfectosRegistro efectos;
    int32_t ultimoId = 0;
    std::map<int32_t, std::unique_ptr<CObjetoGraficoRegistro>> objetos;
    std::vector<std::string> modelos;
    // Fill this before the body asks for its objects, as it is consulted at creation.
    std::set<std::string> faltan;
    std::vector<std::string> cadaveres;
};

}  // namespace prueba
