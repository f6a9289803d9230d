// Configurações gerais do motor fiscal: bibliotecas, forma de emissão e opções do XML.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TDFeSSL.h"

#include <QString>

class TConfiguracoes;
class TIniFile;

/// Bibliotecas de criptografia, HTTP e assinatura (repassadas ao TDFeSSL do dono, que pode
/// recusá-las), forma de emissão e as opções dos geradores de XML.
class TGeralConf
{
public:
    explicit TGeralConf(TConfiguracoes& AConfiguracoes);
    virtual ~TGeralConf();
    TGeralConf(const TGeralConf&) = delete;
    TGeralConf& operator=(const TGeralConf&) = delete;

    QString Name() const { return QStringLiteral("GeralConf"); }
    virtual void Assign(TGeralConf& DeGeralConf);
    virtual void GravarIni(TIniFile& AIni);
    virtual void LerIni(const TIniFile& AIni);

    /// O conjunto das três bibliotecas; libCustom quando nenhum conjunto coincide.
    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib Valor);
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib Valor);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib Valor);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib Valor);

    TpcnTipoEmissao FormaEmissao() const { return FFormaEmissao; }
    void SetFormaEmissao(TpcnTipoEmissao Valor) { FFormaEmissao = Valor; }
    /// O código numérico da forma de emissão (teNormal 1 ... teOffLine 9).
    int FormaEmissaoCodigo() const;
    bool Salvar() const { return FSalvar; }
    void SetSalvar(bool Valor) { FSalvar = Valor; }
    bool ExibirErroSchema() const { return FExibirErroSchema; }
    void SetExibirErroSchema(bool Valor) { FExibirErroSchema = Valor; }
    /// O formato dos alertas; o padrão quando vazio ou sem nenhuma das marcas %TAGNIVEL%,
    /// %TAG%, %ID%, %MSG%, %DESCRICAO%.
    QString FormatoAlerta() const;
    void SetFormatoAlerta(const QString& Valor) { FFormatoAlerta = Valor; }
    bool RetirarAcentos() const { return FRetirarAcentos; }
    void SetRetirarAcentos(bool Valor) { FRetirarAcentos = Valor; }
    bool RetirarEspacos() const { return FRetirarEspacos; }
    void SetRetirarEspacos(bool Valor) { FRetirarEspacos = Valor; }
    bool IdentarXML() const { return FIdentarXML; }
    void SetIdentarXML(bool Valor) { FIdentarXML = Valor; }
    bool ValidarDigest() const { return FValidarDigest; }
    void SetValidarDigest(bool Valor) { FValidarDigest = Valor; }

    static QString FormatoAlertaPadrao();

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    void CalcularSSLLib();

    TSSLLib FSSLLib = TSSLLib::libNone;
    TSSLCryptLib FSSLCryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib FSSLHttpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
    TpcnTipoEmissao FFormaEmissao = TpcnTipoEmissao::teNormal;
    bool FSalvar = true;
    bool FExibirErroSchema = true;
    QString FFormatoAlerta;
    bool FRetirarAcentos = true;
    bool FRetirarEspacos = true;
    bool FIdentarXML = false;
    bool FValidarDigest = true;
    bool FCalcSSLLib = true;
};
