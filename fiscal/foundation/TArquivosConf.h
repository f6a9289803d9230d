// Configurações de pastas e arquivos do motor fiscal e a montagem das pastas dos documentos.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TConfiguracoes;
class TIniFile;

/// Nível de pasta na montagem de GetPath.
enum class TTagOrdenacaoPath : quint8
{
    opNenhum,
    opCNPJ,
    opModelo,
    opData,
    opLiteral,
    opIE
};

/// Um nível da ordem das pastas.
class TOrdenacaoPathItem
{
public:
    TTagOrdenacaoPath Item = TTagOrdenacaoPath::opNenhum;
    /// "(nenhum)", "CNPJ", "Modelo", "Data", "Literal" ou "IE".
    QString GetDisplayName() const;
};

/// Pasta dos documentos baixados.
class TDownloadConf
{
public:
    QString PathDownload;
    bool SepararPorNome = false;
};

/// Pastas dos documentos salvos, dos schemas e o arquivo que substitui a tabela de serviços;
/// monta (e cria) as pastas separadas por CNPJ, IE, modelo, data e literal.
class TArquivosConf
{
public:
    explicit TArquivosConf(TConfiguracoes& AConfiguracoes);
    virtual ~TArquivosConf();
    TArquivosConf(const TArquivosConf&) = delete;
    TArquivosConf& operator=(const TArquivosConf&) = delete;

    QString Name() const { return QStringLiteral("ArquivosConf"); }
    virtual void Assign(TArquivosConf& DeArquivosConf);
    virtual void GravarIni(TIniFile& AIni);
    virtual void LerIni(const TIniFile& AIni);
    /// A pasta de um documento (criada com as superiores); Data nula ou inválida é agora.
    /// Lança EDIDuDFeException quando a pasta não pode ser criada.
    virtual QString GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ = {},
                            const QString& IE = {}, const QDateTime& Data = {},
                            const QString& ModeloDescr = {});
    QString GetPathDownload(const QString& xNome = {}, const QString& CNPJ = {},
                            const QString& IE = {}, const QDateTime& Data = {});
    QString GetPathDownloadEvento(TpcnTpEvento tipoEvento, const QString& xNome = {},
                                  const QString& CNPJ = {}, const QString& IE = {},
                                  const QDateTime& Data = {});

    /// Pasta base dos documentos; vazia, com dono: a pasta do programa + "Docs". Sempre com
    /// "/" no fim.
    QString PathSalvar();
    void SetPathSalvar(const QString& Valor) { FPathSalvar = Valor; }
    /// Pasta dos schemas; vazia, com dono: a pasta de schemas embutida no programa.
    QString PathSchemas();
    void SetPathSchemas(const QString& Valor) { FPathSchemas = Valor; }
    /// Arquivo que substitui a tabela de serviços; vazio, com dono: a pasta do programa +
    /// WebServices.ResourceName + ".ini".
    QString IniServicos();
    void SetIniServicos(const QString& Valor) { FIniServicos = Valor; }
    bool Salvar() const { return FSalvar; }
    void SetSalvar(bool Valor) { FSalvar = Valor; }
    bool AdicionarLiteral() const { return FAdicionarLiteral; }
    void SetAdicionarLiteral(bool Valor) { FAdicionarLiteral = Valor; }
    bool SepararPorCNPJ() const { return FSepararPorCNPJ; }
    void SetSepararPorCNPJ(bool Valor) { FSepararPorCNPJ = Valor; }
    bool SepararPorIE() const { return FSepararPorIE; }
    void SetSepararPorIE(bool Valor) { FSepararPorIE = Valor; }
    bool SepararPorModelo() const { return FSepararPorModelo; }
    void SetSepararPorModelo(bool Valor) { FSepararPorModelo = Valor; }
    bool SepararPorAno() const { return FSepararPorAno; }
    void SetSepararPorAno(bool Valor) { FSepararPorAno = Valor; }
    bool SepararPorMes() const { return FSepararPorMes; }
    /// Desligar o mês também desliga o dia.
    void SetSepararPorMes(bool Valor);
    bool SepararPorDia() const { return FSepararPorDia; }
    /// Ligar o dia também liga o mês.
    void SetSepararPorDia(bool Valor);
    /// Preenchida na primeira montagem de pasta, não acompanha mudanças posteriores.
    QList<TOrdenacaoPathItem>& OrdenacaoPath() { return FOrdenacaoPath; }
    TDownloadConf& DownloadDFe() { return FDownloadDFe; }

    /// A pasta do programa ("Orvi/Binarios/"), base das pastas padrão.
    static QString PastaPrograma();

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    /// A pasta dos documentos baixados, com o nível do nome quando pedido.
    QString BaseDownload(const QString& xNome);

    QString FPathSalvar;
    QString FPathSchemas;
    QString FIniServicos;
    bool FSalvar = true;
    bool FAdicionarLiteral = false;
    bool FSepararPorCNPJ = false;
    bool FSepararPorIE = false;
    bool FSepararPorModelo = false;
    bool FSepararPorAno = false;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
    QList<TOrdenacaoPathItem> FOrdenacaoPath;
    TDownloadConf FDownloadDFe;
};
