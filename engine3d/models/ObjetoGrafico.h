#pragma once
// A graphic object: one model placed in the world through a model instance, with what the visual
// scenery keeps about it (its list, the cells it covers, its shadow and its colour). Soldiers,
// critters, structures and props drive it once per logic step or frame through the operations of
// IObjetoGrafico and the ones below.
#include <cstdint>

#include "engine3d/models/InstanciaModelo.h"
#include "world/IObjetoGrafico.h"

class CModelo;
class CPoolMemoria;
class CObjetoGrafico;
struct TAnimacion;
struct TMallaModelo;

// The list a graphic object is linked into: the unlinking moves its first object on.
struct TListaObjetosGraficos {
    CObjetoGrafico* primero = nullptr;
};

class CObjetoGrafico : public IObjetoGrafico {
public:
    CObjetoGrafico() = default;
    ~CObjetoGrafico() override;
    CObjetoGrafico(const CObjetoGrafico&) = delete;
    CObjetoGrafico& operator=(const CObjetoGrafico&) = delete;

    // Unlinks, sets every field to its start value and starts the instance. 0.
    int32_t Init(CModelo* nuevoModelo, CPoolMemoria* pool);
    // Unlinks from the owning list; the caller ends the instance.
    void Desenlazar();
    // Leaves the list it is linked into (its grid cell), staying started.
    void QuitarDeLista();
    TListaObjetosGraficos* DarLista() const { return lista; }
    // Links after `anterior` (first when none) in the list.
    void Enlazar(TListaObjetosGraficos* nuevaLista, CObjetoGrafico* anteriorEnLista);

    // IObjetoGrafico.
    void PonerVisible(bool nuevo) override { instancia.PonerVisible(nuevo); }
    bool EstaVisible() const override { return instancia.IsVisible(); }
    void PonerTransformacion(const TCuaternion& orientacion, const TVector3& posicion) override;
    void PonerAnimacion(int indice, int frameInicio, bool bucle, float velocidad) override;
    int DarIndiceAnimacion(const char* nombre) const override;
    int DarNumFrames(int indice) const override;
    void MezclarAnimacion(int indice, int frameInicio, bool bucle, int opciones, int duracion,
                          float velocidad) override;
    void ActualizarAnimacion(uint32_t tiempo) override;
    bool AnimacionTerminada() const override { return instancia.AnimacionTerminada(); }
    // The instance counts no repeats: an endless count loops, any other plays once.
    void PonerRepeticiones(int32_t veces) override { instancia.PonerBucle(veces < 0); }
    void PonerFrame(int frame) override { instancia.PonerFrameEntero(frame); }
    int DarFrameActual() const override { return instancia.DarFrameActual(); }
    void PonerObjeto(int indice) override { instancia.PonerObjeto(indice); }
    void PonerObjetoPorNombre(const char* nombre) override;
    void PonerTextura(int hueco, int32_t variante) override;
    void PonerSombras(int32_t primera, int32_t segunda) override;
    void PonerTamanyoSombra(float ancho, float alto) override;
    void PonerSombraRotable(bool rotable) override { sombraRotacionCompleta = rotable; }
    void PonerTinte(int32_t tinte) override;
    void PonerReferenciaDibujo(const uint8_t* referencia) override { referenciaDibujo = referencia; }
    void PonerPajaroLibre(bool libre) override { pajaroLibre = libre; }

    bool IsVisible() const { return instancia.IsVisible(); }
    void PonerAnimacionPorNombre(const char* nombre, int32_t frameInicio, bool bucle,
                                 float velocidad);
    void MezclarAnimacionPorNombre(const char* nombre, int32_t frameInicio, bool bucle,
                                   int32_t opciones, int32_t duracion, float velocidad);
    int32_t DarNumFramesActual() const { return DarNumFrames(animacionActual); }
    int32_t DarAnimacionActual() const { return animacionActual; }
    bool ExisteAnimacion(const char* nombre) const;
    bool ConsumirFinAnimacion() { return instancia.ConsumirFinAnimacion(); }
    bool EnBucle() const { return instancia.EnBucle(); }
    // The loop flag is bit 3 of the word.
    void PonerBucle(int32_t flags) { instancia.PonerBucle((flags & 0x8) != 0); }
    int32_t DarObjeto() const { return instancia.DarObjeto(); }
    int32_t DarNumObjetos() const;
    TMallaModelo* DarRegistroObjeto(int32_t objeto) const;
    int32_t DarNumTexturas() const;
    // The bone's world transform, the pose computed first; the instance's own transform for a
    // bone the model has not.
    void DarTransformacionHueso(int32_t hueso, TTransformacion* salida);
    int32_t DarIndiceHueso(const char* nombre) const;
    int32_t DarNumAnimaciones() const;
    const TAnimacion* DarRegistroAnimacion(int32_t indice) const;
    void PonerCeldas(int32_t x, int32_t z, int32_t ancho, int32_t fondo);

    CInstanciaModelo& DarInstancia() { return instancia; }
    const CInstanciaModelo& DarInstancia() const { return instancia; }
    CModelo* DarModelo() const { return modelo; }
    bool IsIniciado() const { return iniciado; }
    bool DarTransformacionCambiada() const { return transformacionCambiada; }
    void LimpiarTransformacionCambiada() { transformacionCambiada = false; }
    int32_t DarTipoSombra() const { return tipoSombra; }
    int32_t DarSegundoTipoSombra() const { return segundoTipoSombra; }
    float DarMitadAnchoSombra() const { return mitadAnchoSombra; }
    float DarMitadFondoSombra() const { return mitadFondoSombra; }
    bool DarSombraRotable() const { return sombraRotacionCompleta; }
    uint32_t DarColor() const { return color; }
    const uint8_t* DarReferenciaDibujo() const { return referenciaDibujo; }
    bool IsPajaroLibre() const { return pajaroLibre; }
    CObjetoGrafico* DarSiguiente() const { return siguiente; }
    void DarCeldas(int32_t* x, int32_t* z, int32_t* ancho, int32_t* fondo) const;
    // Structure shadows move by (x, 0, z) in the object's frame and rise by y.
    void PonerDesplazamientoSombra(float x, float y, float z) { desplazamientoSombra = {x, y, z}; }
    const TVector3& DarDesplazamientoSombra() const { return desplazamientoSombra; }
    void PonerIntensidadSombra(float intensidad) { intensidadSombra = intensidad; }
    float DarIntensidadSombra() const { return intensidadSombra; }
    // The shadow lies at the ground's height under the object, not at the object's.
    void PonerSombraSigueTerreno(bool sigue) { sombraSigueTerreno = sigue; }
    bool DarSombraSigueTerreno() const { return sombraSigueTerreno; }
    // How much a fixed object sways in the wind; 0 keeps it still.
    void PonerBalanceo(float cantidad) { balanceo = cantidad; }
    float DarBalanceo() const { return balanceo; }
    void PonerTransformacionCambiada() { transformacionCambiada = true; }
    // Copies what another object of the same model shows: mesh, animation, transform, pose,
    // texture slots, visibility and shadow; its list links stay its own.
    void CopiarEstado(CObjetoGrafico& otro);

private:
    // An index within the model's animations, else -1.
    int32_t IndiceValido(int32_t indice) const;

    bool iniciado = false;
    CModelo* modelo = nullptr;
    CInstanciaModelo instancia;
    int32_t animacionActual = -1;
    int32_t tipoSombra = 0;
    CObjetoGrafico* siguiente = nullptr;
    CObjetoGrafico* anterior = nullptr;
    TListaObjetosGraficos* lista = nullptr;
    bool transformacionCambiada = false;
    int32_t celdaX = 0, celdaZ = 0, celdasAncho = 0, celdasFondo = 0;
    float mitadAnchoSombra = 0.2f, mitadFondoSombra = 0.2f;
    uint32_t color = 0xFFFFFF;
    int32_t segundoTipoSombra = -1;
    const uint8_t* referenciaDibujo = nullptr;
    bool sombraRotacionCompleta = false;
    bool pajaroLibre = false;
    TVector3 desplazamientoSombra;
    float intensidadSombra = 1.0f;
    bool sombraSigueTerreno = false;
    float balanceo = 0.0f;
};
