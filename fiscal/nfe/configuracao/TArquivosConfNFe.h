// Pastas e opções de arquivos da NF-e: notas, inutilizações, eventos e tabela de municípios.
#pragma once

#include "fiscal/foundation/TArquivosConf.h"

#include <QDateTime>
#include <QString>

/// As pastas das notas, das inutilizações e dos eventos, montadas pela regra da base com o
/// literal de cada espécie ("NFe"/"NFCe", "Inu", "Evento").
class TArquivosConfNFe : public TArquivosConf
{
public:
    explicit TArquivosConfNFe(TConfiguracoes& AConfiguracoes);

    using TArquivosConf::Assign;
    void Assign(TArquivosConfNFe& DeArquivosConfNFe);
    void GravarIni(TIniFile& AIni) override;
    void LerIni(const TIniFile& AIni) override;

    /// A pasta das notas: Modelo 55 usa o literal "NFe", 65 "NFCe", 0 o modelo do componente
    /// dono ("NFe" sem dono); outro número não acrescenta literal.
    QString GetPathNFe(const QDateTime& Data = {}, const QString& CNPJ = {}, const QString& IE = {},
                       int Modelo = 0);
    /// A pasta das inutilizações, na data de hoje.
    QString GetPathInu(const QString& CNPJ = {}, const QString& IE = {},
                       const QString& AModelo = {});
    /// A pasta dos eventos; com AdicionarLiteral, mais um nível com o nome do evento
    /// ("Cancelamento", "CCe").
    QString GetPathEvento(TpcnTpEvento tipoEvento, const QString& CNPJ = {}, const QString& IE = {},
                          const QDateTime& Data = {});

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe;
    QString PathInu;
    QString PathEvento;
    QString PathArquivoMunicipios;
};
